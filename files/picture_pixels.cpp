/*
 * Opens a picture for a pixel walk by choosing between reading a bitmap straight from its open
 * descriptor and loading the picture whole through LoadOpenedPictureFile. OpenPicturePixels opens
 * the file once and checks the purpose, whether the file is regular, its size and its first two
 * bytes, then reads the bitmap headers. Only when the purpose's test passes does the descriptor
 * move into a BitmapPixelFile; otherwise the same opened file goes to the whole load. Pixels and
 * Failure reach whichever alternative the variant holds.
 */
#include "files/picture_pixels.h"

#include <array>

#include "bitmap/bitmap_format.h"
#include "bitmap/bitmap_layout.h"
#include "files/picture_file_load.h"
#include "files/posix_file.h"

namespace zarventa {
namespace {

using Opened = FileResult<PicturePixels>;

// A failed load passes its error on unchanged; a loaded one moves its carrier out and keeps the
// losses read from its file.
Opened FromLoaded(FileResult<LoadedPicture> loaded) {
    if (!loaded) {
        return Opened::Failed(std::move(loaded.error));
    }
    return {PicturePixels(std::move(loaded.value->carrier), loaded.value->losses), {}};
}

}  // namespace

PixelAccess& PicturePixels::Pixels() {
    // Each alternative of pixels_ is returned through the same PixelAccess reference, so callers
    // walk the pixels without knowing which one they have.
    return std::visit([](auto& pixels) -> PixelAccess& { return pixels; }, pixels_);
}

std::optional<std::string> PicturePixels::Failure() const {
    const BitmapPixelFile* file = File();
    // A loaded picture has no file left to fail reading, so it reports nothing.
    if (file == nullptr) {
        return std::nullopt;
    }
    return file->Failure();
}

Opened OpenPicturePixels(const std::string& path, PixelsFor purpose,
                         const OtherFormatsSource& other) {
    // Anything but a plain bitmap file of a readable size goes the whole way, which says
    // what is wrong with it in its own words.
    FileResult<OpenedFile> opened = OpenForReading(path, FileKinds::kStreamsToo);
    if (!opened) {
        return Opened::Failed(opened.error);
    }
    OpenedFile& file = *opened.value;
    if (purpose == PixelsFor::kWhole || !file.regular ||
        file.size > static_cast<std::uint64_t>(kLargestPictureFileBytes)) {
        return FromLoaded(LoadOpenedPictureFile(file, other));
    }
    const FileBytesReader read = DescriptorReader(file.fd.Get());
    std::array<std::uint8_t, 2> start{};
    // A file shorter than two bytes, one whose first two bytes cannot be read, or one without the
    // bitmap signature goes to the whole load, which names what it is.
    if (file.size < start.size() || read(0, start) != 0 || !IsBitmapSignature(start)) {
        return FromLoaded(LoadOpenedPictureFile(file, other));
    }
    const BitmapFileLayout headers = ReadBitmapFileLayout(file.size, read);
    // Headers that start as a bitmap but cannot be read fail here with the layout's own error, and
    // the whole load is not tried.
    if (!headers.value) {
        return Opened::Failed(headers.error);
    }
    // Reading needs only pixels that can be reached one by one; copying also needs rows laid out
    // as the writer writes them, which HoldsEncodedRows checks through the reader.
    const bool fits = purpose == PixelsFor::kReading ? ReadsPixelByPixel(*headers.value)
                                                     : HoldsEncodedRows(*headers.value, read);
    if (!fits) {
        return FromLoaded(LoadOpenedPictureFile(file, other));
    }
    // The descriptor moves into the reader, so the file stays open as long as this PicturePixels
    // holds it.
    return {PicturePixels(BitmapPixelFile(*headers.value, ReaderOwning(std::move(file.fd)))), {}};
}

}  // namespace zarventa
