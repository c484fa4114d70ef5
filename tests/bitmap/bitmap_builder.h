#pragma once

// Builds bitmap files of every kind the reader takes, byte by byte, for round trips
// with known pixels. Written independently of the reader, from the file format alone.

#include <cstdint>
#include <vector>

#include "bitmap/bitmap_bit_fields.h"
#include "codec/carrier_image.h"

namespace zarventa::test_support {

enum BitmapCompression : std::uint32_t {
    kUncompressed = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

struct BitmapDescription {
    std::uint32_t headerSize = 40;  // 12, 40, 52, 56, 108 or 124
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative for top-down rows
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = kUncompressed;
    std::vector<Colour> palette;  // the colour table
    bool countColours = true;     // write the table's size into the header, or 0
    ChannelMasks masks;           // written for the bit-field compressions
    std::vector<std::uint8_t> pixels;
};

std::vector<std::uint8_t> BuildBitmap(const BitmapDescription& bitmap);

// Packs pixel values, row by row from the top, into padded rows in the file's order:
// indexes for 1, 4 and 8 bits, 0x00BBGGRR colours for 24 bits, raw pixels for 16 and
// 32 bits.
std::vector<std::uint8_t> PackRows(const std::vector<std::uint32_t>& values, std::int32_t width,
                                   std::int32_t height, int bitsPerPixel, bool topDown);

// Run-length encodes 8- or 4-bit indexes, row by row from the top: runs of equal
// values, literal stretches for changing ones, an end of line after every row and an
// end of picture.
std::vector<std::uint8_t> EncodeRunLength(const std::vector<std::uint32_t>& indexes,
                                          std::int32_t width, std::int32_t height, int bits);

}  // namespace zarventa::test_support
