#include "files/qt_picture_formats.h"

#include "files/picture_file.h"

namespace zarventa {
namespace {

class QtFormats final : public OtherPictureFormats {
  public:
    OtherPictureRead Read(std::span<const std::uint8_t> bytes) const override {
        PictureLoadResult loaded = LoadPictureFromBytes(bytes);
        return {std::move(loaded.carrier), loaded.error.toStdString()};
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
