#include "files/qt_picture_formats.h"

#include <QFile>

#include "files/atomic_replace.h"
#include "files/picture_file.h"
#include "files/png_file.h"
#include "files/qt_file_name.h"

namespace zarventa {
namespace {

class QtFormats final : public OtherPictureFormats {
  public:
    FileResult<CarrierImage> Read(std::span<const std::uint8_t> bytes) const override {
        FileResult<LoadedPicture> loaded = LoadPictureFromBytes(bytes);
        if (!loaded) {
            return FileResult<CarrierImage>::Failed(std::move(loaded.error));
        }
        return {std::move(loaded.value->carrier), {}};
    }

    FileOutcome SavePng(const CarrierImage& carrier, const std::string& path) const override {
        return zarventa::SavePng(carrier, FileNameQString(path));
    }

    FileOutcome WritePng(const CarrierImage& carrier, int fd) const override {
        QFile file;
        if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                       QFileDevice::DontCloseHandle)) {
            return FileOutcome::Failed(CannotWriteText(file.errorString().toStdString()));
        }
        return SavePngTo(carrier, file);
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
