#include "files/picture_pixels.h"

#include <array>

#include "bitmap/bitmap_format.h"
#include "bitmap/bitmap_layout.h"
#include "files/picture_file.h"
#include "files/posix_file.h"
#include "files/qt_file_name.h"

namespace zarventa {
namespace {

PicturePixelsResult FromLoaded(PictureLoadResult loaded) {
    if (!loaded.carrier) {
        return {std::nullopt, loaded.error};
    }
    return {PicturePixels(std::move(*loaded.carrier)), {}};
}

}  // namespace

PixelAccess& PicturePixels::Pixels() {
    return std::visit([](auto& pixels) -> PixelAccess& { return pixels; }, pixels_);
}

std::optional<QString> PicturePixels::Failure() const {
    const BitmapPixelFile* file = File();
    if (file == nullptr || !file->Failure()) {
        return std::nullopt;
    }
    return QString::fromStdString(*file->Failure());
}

PicturePixelsResult OpenPicturePixels(const QString& path, PixelsFor purpose) {
    return OpenPicturePixelsFile(FileNameBytes(path), purpose);
}

PicturePixelsResult OpenPicturePixelsFile(const std::string& path, PixelsFor purpose) {
    // Anything but a plain bitmap file of a readable size goes the whole way, which says
    // what is wrong with it in its own words.
    FileResult<OpenedFile> opened = OpenForReading(path, FileKinds::kStreamsToo);
    if (!opened) {
        return {std::nullopt, QString::fromStdString(opened.error)};
    }
    OpenedFile& file = *opened.value;
    if (purpose == PixelsFor::kWhole || !file.regular ||
        file.size > static_cast<std::uint64_t>(kLargestPictureFileBytes)) {
        return FromLoaded(LoadOpenedPicture(file));
    }
    const FileBytesReader read = DescriptorReader(file.fd.Get());
    std::array<std::uint8_t, 2> start{};
    if (file.size < start.size() || read(0, start) != 0 || !IsBitmapSignature(start)) {
        return FromLoaded(LoadOpenedPicture(file));
    }
    const BitmapFileLayout headers = ReadBitmapFileLayout(file.size, read);
    if (!headers.layout) {
        return {std::nullopt, QString::fromStdString(headers.error)};
    }
    const bool fits = purpose == PixelsFor::kReading ? ReadsPixelByPixel(*headers.layout)
                                                     : HoldsEncodedRows(*headers.layout, read);
    if (!fits) {
        return FromLoaded(LoadOpenedPicture(file));
    }
    return {PicturePixels(BitmapPixelFile(*headers.layout, ReaderOwning(std::move(file.fd)))), {}};
}

}  // namespace zarventa
