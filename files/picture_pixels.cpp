#include "files/picture_pixels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "bitmap/bitmap_layout.h"
#include "files/picture_file_load.h"

namespace zarventa {
namespace {

PicturePixelsResult LoadWhole(const std::string& path, const OtherFormatsSource& other) {
    PictureFileLoad loaded = LoadPictureFile(path, other);
    if (!loaded.carrier) {
        return {std::nullopt, loaded.error};
    }
    return {PicturePixels(std::move(*loaded.carrier)), {}};
}

// Reads the first bytes of the file; false when it ends before them or cannot be read.
bool ReadHead(int fd, std::vector<std::uint8_t>& head) {
    std::size_t done = 0;
    while (done < head.size()) {
        const ssize_t got =
            ::pread(fd, head.data() + done, head.size() - done, static_cast<off_t>(done));
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

PixelAccess& PicturePixels::Pixels() {
    return std::visit([](auto& pixels) -> PixelAccess& { return pixels; }, pixels_);
}

std::optional<std::string> PicturePixels::Failure() const {
    const BitmapPixelFile* file = File();
    if (file == nullptr) {
        return std::nullopt;
    }
    return file->Failure();
}

PicturePixelsResult OpenPicturePixels(const std::string& path, PixelsFor purpose,
                                      const OtherFormatsSource& other) {
    // Anything but a plain bitmap file of a readable size goes the whole way, which says
    // what is wrong with it in its own words.
    if (purpose == PixelsFor::kWhole) {
        return LoadWhole(path, other);
    }
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!file.Valid() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > kLargestPictureFileBytes) {
        return LoadWhole(path, other);
    }
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    std::vector<std::uint8_t> head(std::min<std::uint64_t>(fileSize, kBitmapHeadBytes));
    if (!ReadHead(file.Get(), head) || head.size() < 2 || head[0] != 'B' || head[1] != 'M') {
        return LoadWhole(path, other);
    }
    const BitmapLayoutResult read = ReadBitmapHeaders(head, fileSize);
    if (!read.layout) {
        return {std::nullopt, BitmapRefusalText(read.refusal)};
    }
    const bool fits = purpose == PixelsFor::kReading ? ReadsPixelByPixel(*read.layout)
                                                     : HoldsEncodedRows(*read.layout, file.Get());
    if (!fits) {
        return LoadWhole(path, other);
    }
    return {PicturePixels(BitmapPixelFile(*read.layout, std::move(file))), {}};
}

}  // namespace zarventa
