#include "files/output_format.h"

#include "files/png_file.h"
#include "files/qt_file_name.h"

namespace zarventa {

OutputFormatChoice OutputFormatForName(const QString& path) {
    const OutputNameChoice choice = OutputFormatForFileName(FileNameBytes(path));
    return {choice.format, QString::fromStdString(choice.refusal)};
}

FileOutcome SavePicture(const CarrierImage& carrier, const QString& path) {
    const OutputFormatChoice choice = OutputFormatForName(path);
    if (!choice.format) {
        return FileOutcome::Failed(choice.refusal.toStdString());
    }
    if (*choice.format == SavedFormat::kPng) {
        return SavePng(carrier, path);
    }
    return SaveBitmap(carrier, path);
}

}  // namespace zarventa
