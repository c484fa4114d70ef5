#pragma once

// The headers of a Windows bitmap, read and checked against each other and against the
// size of the file, before anything is allocated for its pixels.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "bitmap/bitmap_bit_fields.h"
#include "bitmap/bitmap_refusal.h"
#include "codec/carrier_image.h"
#include "support/result.h"

namespace zarventa {

enum class PixelEncoding {
    kIndexed,    // 1, 4 or 8 bits per pixel, each an index into the colour table
    kRle8,       // run-length encoded 8-bit indexes
    kRle4,       // run-length encoded 4-bit indexes
    kBgr24,      // blue, green, red bytes
    kBitFields,  // 16 or 32 bits per pixel, channels picked out by masks
};

struct BitmapLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive; `topDown` holds the row order
    bool topDown = false;
    int bitsPerPixel = 0;
    PixelEncoding encoding = PixelEncoding::kIndexed;
    ChannelMasks masks;  // for kBitFields
    // For indexed and run-length pictures: the file's colours, black beyond paletteSize.
    std::array<Colour, 256> palette{};
    std::uint32_t paletteSize = 0;
    // Uncompressed pictures: the padded size of one row, and exactly height rows of
    // pixels. Run-length pictures: every byte from the pixel data's start to the end of
    // the file.
    std::size_t rowBytes = 0;
    // Where the pixel data starts in the file.
    std::uint64_t pixelOffset = 0;
    // The pixel data, when the whole file was given.
    std::span<const std::uint8_t> pixels;
};

// The layout, or why the file cannot be read.
using BitmapLayoutResult = Result<BitmapLayout, BitmapRefusal>;

// Reads and checks every header field. Allocates nothing that depends on the fields.
BitmapLayoutResult ReadBitmapLayout(std::span<const std::uint8_t> file);

// Every header byte lies within this many bytes from the start of a file: the longest
// header, masks after a short one and the largest colour table.
inline constexpr std::size_t kBitmapHeadBytes = 2048;

// The same checks, in the same order and with the same refusals, on the first
// min(fileSize, kBitmapHeadBytes) bytes of a file of `fileSize` bytes; the layout then
// leaves `pixels` empty, and the pixel data is read from the file at pixelOffset.
BitmapLayoutResult ReadBitmapHeaders(std::span<const std::uint8_t> head, std::uint64_t fileSize);

}  // namespace zarventa
