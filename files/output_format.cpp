/*
 * Turns a Qt file name into its bytes for the output-name rule, then saves through SavePng or
 * SaveBitmap as that rule chooses.
 */
#include "files/output_format.h"

#include "files/png_file.h"
#include "files/qt_file_name.h"

namespace zarventa {

FileResult<SavedFormat> OutputFormatForName(const QString& path) {
    return OutputFormatForFileName(FileNameBytes(path));
}

FileOutcome SavePicture(const CarrierImage& carrier, const QString& path) {
    const FileResult<SavedFormat> format = OutputFormatForName(path);
    // A refused name fails here, before anything is written.
    if (!format) {
        return FileOutcome::Failed(format.error);
    }
    if (*format.value == SavedFormat::kPng) {
        return SavePng(carrier, path);
    }
    return SaveBitmap(carrier, path);
}

}  // namespace zarventa
