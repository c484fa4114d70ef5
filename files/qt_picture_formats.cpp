/*
 * Supplies the picture formats other than bitmaps through Qt. Reading decodes the bytes with
 * LoadPictureFromBytes and keeps only its carrier. Saving and writing hand the chosen writer to
 * SaveWith and WriteWith. One QtFormats object, built on first use as a function-local static,
 * serves every caller.
 */
#include "files/qt_picture_formats.h"

#include <QFile>

#include "files/atomic_replace.h"
#include "files/picture_file.h"
#include "files/qt_file_name.h"
#include "files/save_by_format.h"

namespace zarventa {
namespace {

class QtFormats final : public OtherPictureFormats {
  public:
    FileResult<CarrierImage> Read(std::span<const std::uint8_t> bytes) const override {
        FileResult<LoadedPicture> loaded = LoadPictureFromBytes(bytes);
        if (!loaded) {
            return FileResult<CarrierImage>::Failed(std::move(loaded.error));
        }
        // Only the carrier leaves; the rest of the LoadedPicture is dropped.
        return {std::move(loaded.value->carrier), {}};
    }

    FileOutcome Save(const CarrierImage& carrier, SavedFormat writer,
                     const std::string& path) const override {
        return SaveWith(writer, carrier, FileNameQString(path));
    }

    FileOutcome Write(const CarrierImage& carrier, SavedFormat writer, int fd) const override {
        QFile file;
        // DontCloseHandle leaves the descriptor open for its owner when the QFile goes. Unbuffered
        // opens it without Qt's write buffer.
        if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                       QFileDevice::DontCloseHandle)) {
            return FileOutcome::Failed(CannotWriteText(file.errorString().toStdString()));
        }
        return WriteWith(writer, carrier, file);
    }
};

}  // namespace

const OtherPictureFormats& QtPictureFormats() {
    static const QtFormats formats;
    return formats;
}

OtherFormatsLookup QtPictureFormatsLookup() {
    return {&QtPictureFormats(), {}};
}

}  // namespace zarventa
