/*
 * Writes a carrier as a bitmap, either straight to an open descriptor or to a path through
 * AtomicFile, so that the file at the path is replaced only once the whole picture is written; an
 * empty picture is refused in both cases.
 */
#include "files/bitmap_file_save.h"

#include <new>

#include "bitmap/bitmap_format.h"
#include "files/posix_file.h"

namespace zarventa {

FileSaveResult WriteBitmapTo(const CarrierImage& carrier, int fd) {
    if (carrier.Width() == 0 || carrier.Height() == 0) {
        return {false, "there is no picture to save"};
    }
    int error = 0;
    try {
        // Each piece's write sets `error` to its result, and the callback answers whether that
        // result was 0.
        WriteBitmap(carrier, [fd, &error](std::span<const std::uint8_t> piece) {
            error = WriteAll(fd, piece.data(), piece.size());
            return error == 0;
        });
    } catch (const std::bad_alloc&) {
        return {false, "there is not enough memory to save the picture"};
    }
    if (error != 0) {
        return {false, CannotWriteText(error)};
    }
    return {true, {}};
}

FileSaveResult SaveBitmapFile(const CarrierImage& carrier, const std::string& path) {
    if (carrier.Width() == 0 || carrier.Height() == 0) {
        return {false, "there is no picture to save"};
    }
    AtomicFile file;
    // The empty check above runs before Open, so an empty picture never touches the path.
    if (const int error = file.Open(path)) {
        return {false, CannotWriteText(error)};
    }
    FileSaveResult result = WriteBitmapTo(carrier, file.Descriptor());
    if (!result.saved) {
        return result;  // the temporary file goes with `file`
    }
    if (const int error = file.Commit()) {
        return {false, CannotWriteText(error)};
    }
    return result;
}

}  // namespace zarventa
