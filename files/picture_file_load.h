#pragma once

// Loading a picture file whole without Qt: bitmaps through our own reader, straight into
// the picture; anything else handed as bytes to the other formats (other_picture_formats.h).
// A file is refused by its size or its first bytes before the rest is read.

#include <cstdint>
#include <span>
#include <string>

#include "codec/carrier_image.h"
#include "files/file_result.h"
#include "files/other_picture_formats.h"
#include "files/picture_losses.h"
#include "files/posix_file.h"

namespace zarventa {

// The largest file that is read: the largest bitmap that a carrier of the greatest size
// could come from (4 bytes for each of its pixels), with room for headers and a colour
// table.
inline constexpr std::int64_t kLargestPictureFileBytes =
    static_cast<std::int64_t>(CarrierImage::kMaxBytes) + (std::int64_t{1} << 20);

// A picture loaded whole.
struct LoadedPicture {
    CarrierImage carrier;
    bool isBitmap = false;  // recognised by its content, whatever its name
    PictureLosses losses;   // what the file held that saving drops
    bool isPng = false;     // a PNG, which a PNG save keeps whole but for `losses`
};

// Opens the file by the bytes of its name; with FileKinds::kRegularOnly, FIFOs and
// devices are refused unread. A file that changes while it is read is refused.
FileResult<LoadedPicture> LoadPictureFile(const std::string& path, FileKinds kinds,
                                          const OtherFormatsSource& other);
// The same for a file already opened by OpenForReading.
FileResult<LoadedPicture> LoadOpenedPictureFile(const OpenedFile& file,
                                                const OtherFormatsSource& other);
// Reads an open descriptor (a pipe, say) to its end.
FileResult<LoadedPicture> LoadPictureFromDescriptor(int fd, const OtherFormatsSource& other);
// A file starting with "BM" is read as a bitmap, whatever its name; anything else goes to
// `other`.
FileResult<LoadedPicture> LoadPictureBytes(std::span<const std::uint8_t> bytes,
                                           const OtherFormatsSource& other);

// Whether a file's first bytes are those of a picture that can be opened: a bitmap, PNG,
// JPEG or PBM/PGM/PPM.
bool MayBeAPicture(std::span<const std::uint8_t> start);

// Whether the bytes start with a PNG's signature.
bool HasPngSignature(std::span<const std::uint8_t> start);

std::string NotAPictureText();
std::string TooLargeFileText();
std::string NotEnoughMemoryText();

}  // namespace zarventa
