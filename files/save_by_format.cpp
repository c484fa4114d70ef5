/*
 * Routes a save to the PNG or bitmap writer by SavedFormat, either given or chosen from the bytes
 * of a Qt file name, and sends it to a path or to an open device.
 */
#include "files/save_by_format.h"

#include "files/png_file.h"
#include "files/qt_file_name.h"

namespace zarventa {

FileResult<SavedFormat> OutputFormatForName(const QString& path) {
    return OutputFormatForFileName(FileNameBytes(path));
}

FileOutcome SavePicture(const CarrierImage& carrier, const QString& path) {
    const FileResult<SavedFormat> format = OutputFormatForName(path);
    // A refused name returns its error before any writer runs.
    if (!format) {
        return FileOutcome::Failed(format.error);
    }
    return SaveWith(*format.value, carrier, path);
}

FileOutcome SaveWith(SavedFormat writer, const CarrierImage& carrier, const QString& path) {
    // kBitmap breaks out to the bitmap call below the switch, and so does any value outside the
    // listed cases.
    switch (writer) {
        case SavedFormat::kPng:
            return SavePng(carrier, path);
        case SavedFormat::kBitmap:
            break;
    }
    return SaveBitmap(carrier, path);
}

FileOutcome WriteWith(SavedFormat writer, const CarrierImage& carrier, QIODevice& device) {
    switch (writer) {
        case SavedFormat::kPng:
            return SavePngTo(carrier, device);
        case SavedFormat::kBitmap:
            break;
    }
    return SaveBitmapTo(carrier, device);
}

}  // namespace zarventa
