#pragma once

// Windows bitmaps, read strictly and written as 24-bit pictures. No Qt here, so that a
// fuzzer can call it on raw bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bitmap/bitmap_layout.h"
#include "bitmap/bitmap_pixel_data.h"
#include "codec/carrier_image.h"
#include "support/result.h"

namespace zarventa {

// The carrier, or what is wrong with the file, in words for the user, starting in lower
// case without a full stop ("the file ends before its pixel data"), or why it could not
// be read ("the file cannot be read: ...").
using BitmapReadResult = Result<CarrierImage>;

// Whether the bytes start as a Windows bitmap does, with "BM".
bool IsBitmapSignature(std::span<const std::uint8_t> bytes);

// The layout, or why there is none as BitmapReadResult says it.
using BitmapFileLayout = Result<BitmapLayout>;

// Reads the first min(fileSize, kBitmapHeadBytes) bytes of a file of `fileSize` bytes
// through `read` and checks them as ReadBitmapHeaders does; the layout's pixel data is
// then read through `read` at its pixelOffset.
BitmapFileLayout ReadBitmapFileLayout(std::uint64_t fileSize, const FileBytesReader& read);

// Reads a whole bitmap file: core, info and the later headers; 1, 4, 8, 16, 24 and 32
// bits per pixel; uncompressed, bit fields and RLE8/RLE4; both row orders. Every field
// is checked before the carrier is allocated, and a file that is wrong in any way is
// refused rather than guessed at. Pixels that a valid file leaves undefined are black.
BitmapReadResult ReadBitmap(std::span<const std::uint8_t> fileBytes);

// The same for a file of `fileSize` bytes that `read` gives, its pixel data in pieces of
// about a mebibyte: the carrier is filled straight from them, with no copy of the whole
// file beside it.
BitmapReadResult ReadBitmapFile(std::uint64_t fileSize, const FileBytesReader& read);

// The file header and the 40-byte info header that EncodeBitmap writes for a carrier of
// this size; the rows follow them, bottom-up, 3 bytes a pixel, padded with zeros.
inline constexpr std::size_t kEncodedHeadersBytes = 14 + 40;
std::array<std::uint8_t, kEncodedHeadersBytes> EncodedBitmapHeaders(std::int32_t width,
                                                                    std::int32_t height);

// The size of the file that EncodeBitmap writes for the carrier.
std::uint64_t EncodedBitmapSize(const CarrierImage& carrier);

// The carrier as a 24-bit bitmap with the 40-byte info header, rows bottom-up and
// padded to four bytes. An empty carrier gives a file that ReadBitmap refuses.
std::vector<std::uint8_t> EncodeBitmap(const CarrierImage& carrier);

// The same bytes as EncodeBitmap, handed to `sink` in pieces of at most about a
// mebibyte. Stops and returns false as soon as the sink returns false.
bool WriteBitmap(const CarrierImage& carrier,
                 const std::function<bool(std::span<const std::uint8_t>)>& sink);

}  // namespace zarventa
