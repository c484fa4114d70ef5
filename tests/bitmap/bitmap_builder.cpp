/*
 * Writes bitmap files from a BitmapDescription without checking it. BuildBitmap puts the 14-byte
 * file header first, then the header from InfoHeader, then the colour table, then the pixel bytes
 * exactly as given. Those pixel bytes come from PackRows, which lays out padded rows in the file's
 * row order, or from EncodeRunLength, which writes a run-length stream for 8- or 4-bit indexes.
 * Every multi-byte field is little-endian through Put16 and Put32. The pixels must already suit
 * the description's width, height, depth and compression, since nothing here compares them.
 */
#include "tests/bitmap/bitmap_builder.h"

#include <algorithm>
#include <cstddef>

namespace zarventa::test_support {
namespace {

// Keeps only the low 16 bits of value, low byte first, so a negative core-header height cast to
// uint32 keeps its two's-complement low half.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Low half first, so the four bytes come out least significant first.
    Put16(out, value & 0xFFFFu);
    Put16(out, value >> 16);
}

// Bytes in a row padded to a whole number of 32-bit words. Width 13 at 24 bits is 312 bits, and
// (312 + 31) / 32 = 10 words, so 40 bytes hold 39 bytes of pixels.
std::size_t RowBytes(std::int32_t width, int bits) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

// Only these two compressions make a 40-byte header carry channel masks.
bool HasMasks(const BitmapDescription& bitmap) {
    return bitmap.compression == kBitFields || bitmap.compression == kAlphaBitFields;
}

std::vector<std::uint8_t> InfoHeader(const BitmapDescription& bitmap) {
    std::vector<std::uint8_t> header;
    // A core header has a 16-bit width and height and ends after the bit depth, with no
    // compression, sizes or table count.
    if (bitmap.headerSize == 12) {
        Put32(header, 12);
        Put16(header, static_cast<std::uint32_t>(bitmap.width));
        Put16(header, static_cast<std::uint32_t>(bitmap.height));
        Put16(header, 1);
        Put16(header, bitmap.bitsPerPixel);
        return header;
    }
    Put32(header, bitmap.headerSize);
    Put32(header, static_cast<std::uint32_t>(bitmap.width));
    Put32(header, static_cast<std::uint32_t>(bitmap.height));
    Put16(header, 1);
    Put16(header, bitmap.bitsPerPixel);
    Put32(header, bitmap.compression);
    // The image size is the count of pixel bytes as given, compressed or not.
    Put32(header, static_cast<std::uint32_t>(bitmap.pixels.size()));
    // The same value goes into both density fields.
    Put32(header, 2835);
    Put32(header, 2835);
    // With countColours false the count is 0 even when a table follows, so a test can check how
    // the reader takes a zero count.
    Put32(header, bitmap.countColours ? static_cast<std::uint32_t>(bitmap.palette.size()) : 0);
    Put32(header, 0);
    // For a 40-byte header the masks are appended here, so header.size() grows to 52 or 56. The
    // pixel offset that BuildBitmap computes from it then moves past them.
    if (bitmap.headerSize >= 52 || HasMasks(bitmap)) {
        // After a 40-byte header the masks follow it; later headers hold them.
        Put32(header, bitmap.masks.red);
        Put32(header, bitmap.masks.green);
        Put32(header, bitmap.masks.blue);
        // A header of 56 bytes or more has room for the alpha mask whatever the compression; a
        // shorter one gets it only with alpha bit fields.
        if (bitmap.headerSize >= 56 || bitmap.compression == kAlphaBitFields) {
            Put32(header, bitmap.masks.alpha);
        }
    }
    // Zero-fills up to the declared size, which leaves the later fields of 108- and 124-byte
    // headers at 0. It never cuts the header: a 40-byte header with bit-field masks stays at 52
    // bytes, since max(40, 52) is 52.
    const std::size_t wanted = std::max<std::size_t>(bitmap.headerSize, header.size());
    header.resize(wanted, 0);
    return header;
}

// An encoded run is a count and one byte. At 4 bits the index goes into both nibbles (3 becomes
// 0x33), so every pixel of the run gets it. The count must be 1 to 255 and, at 4 bits, the value
// must be below 16.
void PutRun(std::vector<std::uint8_t>& out, std::size_t count, std::uint32_t value, int bits) {
    const std::uint32_t byte = bits == 8 ? value : (value << 4) | value;
    out.push_back(static_cast<std::uint8_t>(count));
    out.push_back(static_cast<std::uint8_t>(byte));
}

// An absolute stretch is escape 0, then the pixel count, then the values: one per byte at 8 bits,
// or two per byte with the high nibble first at 4 bits. The count must be at least 3, because 0, 1
// and 2 after the escape mean end of line, end of picture and a jump; EncodeRunLength only calls
// it that way.
void PutLiteral(std::vector<std::uint8_t>& out, const std::uint32_t* values, std::size_t count,
                int bits) {
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(count));
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i) {
        if (bits == 8) {
            bytes.push_back(static_cast<std::uint8_t>(values[i]));
        } else if (i % 2 == 0) {
            bytes.push_back(static_cast<std::uint8_t>(values[i] << 4));
        } else {
            bytes.back() = static_cast<std::uint8_t>(bytes.back() | values[i]);
        }
    }
    // A stretch fills a whole number of 16-bit words: 5 values at 4 bits take 3 bytes, and one
    // zero byte is added.
    if (bytes.size() % 2 != 0) {
        bytes.push_back(0);
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

// The pixel offset counts the file header, the header with any appended masks, and the table. For
// a 2 x 2 24-bit picture with a 40-byte header it is 14 + 40 + 0 = 54, and the file size is 54 +
// 16 = 70.
std::vector<std::uint8_t> BuildBitmap(const BitmapDescription& bitmap) {
    const std::vector<std::uint8_t> header = InfoHeader(bitmap);
    // Core-header tables have 3-byte entries; later headers have 4-byte entries whose fourth byte
    // is zero.
    const std::size_t entryBytes = bitmap.headerSize == 12 ? 3 : 4;
    const std::size_t offset = 14 + header.size() + bitmap.palette.size() * entryBytes;
    std::vector<std::uint8_t> file = {'B', 'M'};
    Put32(file, static_cast<std::uint32_t>(offset + bitmap.pixels.size()));
    // The two reserved 16-bit fields.
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(offset));
    file.insert(file.end(), header.begin(), header.end());
    for (const Colour colour : bitmap.palette) {
        file.push_back(BlueOf(colour));
        file.push_back(GreenOf(colour));
        file.push_back(RedOf(colour));
        if (entryBytes == 4) {
            file.push_back(0);
        }
    }
    file.insert(file.end(), bitmap.pixels.begin(), bitmap.pixels.end());
    return file;
}

// values is read top row first. fileRow puts the top row last unless topDown, which matches the
// bottom-up order of a positive height. The buffer starts zeroed so that sub-byte depths can OR
// values in and the padding stays 0. An index at 1 or 4 bits must fit in that many bits, or it
// spills into its neighbours' bits.
std::vector<std::uint8_t> PackRows(const std::vector<std::uint32_t>& values, std::int32_t width,
                                   std::int32_t height, int bitsPerPixel, bool topDown) {
    const std::size_t rowBytes = RowBytes(width, bitsPerPixel);
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height), 0);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::int32_t fileRow = topDown ? y : height - 1 - y;
        std::uint8_t* row = pixels.data() + static_cast<std::size_t>(fileRow) * rowBytes;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t value =
                values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
            const auto column = static_cast<std::size_t>(x);
            switch (bitsPerPixel) {
                case 1:
                    // The leftmost pixel goes in the most significant bit.
                    row[column / 8] |= static_cast<std::uint8_t>(value << (7 - column % 8));
                    break;
                case 4:
                    // Even columns take the high nibble.
                    row[column / 2] |= static_cast<std::uint8_t>(value << (column % 2 ? 0 : 4));
                    break;
                case 8:
                    row[column] = static_cast<std::uint8_t>(value);
                    break;
                case 16:
                    row[2 * column] = static_cast<std::uint8_t>(value);
                    row[2 * column + 1] = static_cast<std::uint8_t>(value >> 8);
                    break;
                case 24:
                    row[3 * column] = BlueOf(value);
                    row[3 * column + 1] = GreenOf(value);
                    row[3 * column + 2] = RedOf(value);
                    break;
                // 32 bits, and any depth not named above, is written as four little-endian bytes.
                default:
                    for (std::size_t i = 0; i < 4; ++i) {
                        row[4 * column + i] = static_cast<std::uint8_t>(value >> (8 * i));
                    }
                    break;
            }
        }
    }
    return pixels;
}

// Rows go from the bottom (y = height - 1) up, the only order a run-length bitmap stores. Each
// step takes a run of at least 2 equal values, else a literal stretch of at least 3, else one
// pixel as a run of 1. For the row 5 5 7 8 9 9 this gives run(2, 5); then the stretch from 7 stops
// at 2 before the pair 9 9, so 7 and 8 go out as runs of 1; then run(2, 9).
std::vector<std::uint8_t> EncodeRunLength(const std::vector<std::uint32_t>& indexes,
                                          std::int32_t width, std::int32_t height, int bits) {
    std::vector<std::uint8_t> out;
    const auto w = static_cast<std::size_t>(width);
    for (std::int32_t y = height - 1; y >= 0; --y) {
        const std::uint32_t* row = indexes.data() + static_cast<std::size_t>(y) * w;
        std::size_t x = 0;
        while (x < w) {
            std::size_t same = 1;
            // 255 is the largest count a byte can hold.
            while (x + same < w && same < 255 && row[x + same] == row[x]) {
                ++same;
            }
            if (same >= 2) {
                PutRun(out, same, row[x], bits);
                x += same;
                continue;
            }
            // A literal stretch runs up to the next pair of equal values.
            std::size_t changing = 1;
            while (x + changing < w && changing < 255 &&
                   (x + changing + 1 >= w || row[x + changing] != row[x + changing + 1])) {
                ++changing;
            }
            if (changing >= 3) {
                PutLiteral(out, row + x, changing, bits);
                x += changing;
            } else {
                PutRun(out, 1, row[x], bits);
                x += 1;
            }
        }
        // An end of line closes every row, the last one included, before the end of picture.
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

}  // namespace zarventa::test_support
