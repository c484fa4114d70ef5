#include "files/picture_pixels.h"

#include <fcntl.h>

#include <QFile>
#include <vector>

#include "bitmap/bitmap_layout.h"
#include "files/picture_file.h"

namespace zarventa {
namespace {

PicturePixelsResult LoadWhole(const QString& path) {
    PictureLoadResult loaded = LoadPicture(path);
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
    // Anything but a plain bitmap file of a readable size goes the whole way, which says
    // what is wrong with it in its own words.
    QFile file(path);
    if (purpose == PixelsFor::kWhole || !file.open(QIODevice::ReadOnly) || file.isSequential() ||
        file.size() > kLargestPictureFileBytes) {
        return LoadWhole(path);
    }
    const auto fileSize = static_cast<std::uint64_t>(file.size());
    std::vector<std::uint8_t> head(std::min<std::uint64_t>(fileSize, kBitmapHeadBytes));
    if (file.read(reinterpret_cast<char*>(head.data()), static_cast<qint64>(head.size())) !=
            static_cast<qint64>(head.size()) ||
        head.size() < 2 || head[0] != 'B' || head[1] != 'M') {
        return LoadWhole(path);
    }
    const BitmapLayoutResult read = ReadBitmapHeaders(head, fileSize);
    if (!read.layout) {
        return {std::nullopt, QString::fromStdString(BitmapRefusalText(read.refusal))};
    }
    const bool fits = purpose == PixelsFor::kReading
                          ? ReadsPixelByPixel(*read.layout)
                          : HoldsEncodedRows(*read.layout, file.handle());
    if (!fits) {
        return LoadWhole(path);
    }
    FileDescriptor reading(::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0));
    if (!reading.Valid()) {
        return LoadWhole(path);
    }
    return {PicturePixels(BitmapPixelFile(*read.layout, std::move(reading))), {}};
}

}  // namespace zarventa
