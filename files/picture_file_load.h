#pragma once

// Loading a picture file whole without Qt: bitmaps through our own reader, a piece at a
// time straight into the picture; anything else handed as bytes to the other formats.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "codec/carrier_image.h"
#include "files/other_picture_formats.h"

namespace zarventa {

// The largest file that is read: the largest bitmap that a carrier of the greatest size
// could come from (4 bytes for each of its pixels), with room for headers and a colour
// table.
inline constexpr std::int64_t kLargestPictureFileBytes =
    static_cast<std::int64_t>(CarrierImage::kMaxBytes) + (std::int64_t{1} << 20);

struct PictureFileLoad {
    std::optional<CarrierImage> carrier;
    bool isBitmap = false;  // recognised by its content, whatever its name
    std::string error;      // when there is no carrier: why, in lower case without a full stop
};

// Opens exactly the bytes of `path`, whatever the locale.
PictureFileLoad LoadPictureFile(const std::string& path, const OtherFormatsSource& other);

// Reads an open descriptor (a pipe, say) to its end.
PictureFileLoad LoadPictureFromDescriptor(int fd, const OtherFormatsSource& other);

PictureFileLoad LoadPictureBytes(std::span<const std::uint8_t> bytes,
                                 const OtherFormatsSource& other);

std::string NotAPictureText();

}  // namespace zarventa
