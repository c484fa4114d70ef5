/*
 * Decodes rows of uncompressed pixel data into a carrier image, and reads single pixels for
 * pixel-by-pixel access. DecodeRows picks a decoder by bits per pixel; each decoder hands
 * ForEachRow a lambda that turns one file row into one carrier row, and ForEachRow maps the file's
 * row order to the picture's. LargestIndexInRows scans indexed rows for the highest colour index,
 * and PixelColours copies the palette and masks to turn one pixel's bytes into a colour.
 */
#include "bitmap/bitmap_rows.h"

#include <algorithm>
#include <cstddef>

#include "bitmap/byte_order.h"

namespace zarventa {
namespace {

// The rows in the file's order, from the file's row `first` on.
struct RowPiece {
    std::int32_t first;
    std::span<const std::uint8_t> rows;
};

// Calls decodeRow(source row, carrier row) for every row of the piece, in the file's order.
template <typename DecodeRow>
void ForEachRow(const BitmapLayout& layout, const RowPiece& piece, CarrierImage& carrier,
                DecodeRow decodeRow) {
    // Only whole rows are decoded; bytes short of a full row are left, e.g. rowBytes 12 and 40
    // bytes give 3 rows.
    const auto count = static_cast<std::int32_t>(piece.rows.size() / layout.rowBytes);
    for (std::int32_t row = 0; row < count; ++row) {
        const std::uint8_t* source =
            piece.rows.data() + static_cast<std::size_t>(row) * layout.rowBytes;
        const std::int32_t fileRow = piece.first + row;
        // Bottom-up files keep the picture's last row first; e.g. height 100, file row 0 lands in
        // carrier row 99.
        const std::int32_t y = layout.topDown ? fileRow : layout.height - 1 - fileRow;
        decodeRow(source, carrier.Row(y).data());
    }
}

// Index of pixel x in a row of 1-, 4- or 8-bit indexes, most significant bits first.
template <int kBits>
std::uint32_t IndexAt(const std::uint8_t* row, std::size_t x) {
    if constexpr (kBits == 8) {
        return row[x];
    } else {
        constexpr std::size_t kPerByte = 8 / kBits;
        // For 4 bits an even x shifts by 4 (high nibble) and an odd x by 0; for 1 bit, x % 8 of 0
        // shifts by 7 and 7 by 0.
        const auto shift = static_cast<unsigned>(8 - kBits - (x % kPerByte) * kBits);
        return (row[x / kPerByte] >> shift) & ((1u << kBits) - 1);
    }
}

template <int kBits>
std::uint32_t LargestIndex(const BitmapLayout& layout, std::span<const std::uint8_t> rows) {
    const auto width = static_cast<std::size_t>(layout.width);
    const std::size_t count = rows.size() / layout.rowBytes;
    std::uint32_t largest = 0;
    // Only the first width pixels of a row are read, so index bits in a row's padding never raise
    // the result.
    for (std::size_t fileRow = 0; fileRow < count; ++fileRow) {
        const std::uint8_t* row = rows.data() + fileRow * layout.rowBytes;
        for (std::size_t x = 0; x < width; ++x) {
            largest = std::max(largest, IndexAt<kBits>(row, x));
        }
    }
    return largest;
}

template <int kBits>
void DecodeIndexed(const BitmapLayout& layout, const RowPiece& piece, CarrierImage& carrier) {
    const auto width = static_cast<std::size_t>(layout.width);
    const std::array<Colour, 256>& palette = layout.palette;
    ForEachRow(layout, piece, carrier, [&](const std::uint8_t* source, Colour* target) {
        for (std::size_t x = 0; x < width; ++x) {
            target[x] = palette[IndexAt<kBits>(source, x)];
        }
    });
}

// The common 8-bit case, four indexes per load: about a third faster than one by one.
template <>
void DecodeIndexed<8>(const BitmapLayout& layout, const RowPiece& piece, CarrierImage& carrier) {
    const auto width = static_cast<std::size_t>(layout.width);
    const std::array<Colour, 256>& palette = layout.palette;
    ForEachRow(layout, piece, carrier, [&](const std::uint8_t* source, Colour* target) {
        std::size_t x = 0;
        // LoadLittle32 puts source[x] in the low byte, so the shifts take indexes in file order;
        // e.g. width 10 decodes 8 pixels here and 2 in the loop below, never loading past the
        // row's pixels.
        for (; x + 4 <= width; x += 4) {
            const std::uint32_t four = LoadLittle32(source + x);
            target[x] = palette[four & 0xFFu];
            target[x + 1] = palette[(four >> 8) & 0xFFu];
            target[x + 2] = palette[(four >> 16) & 0xFFu];
            // No mask is needed, as only eight bits remain after the shift.
            target[x + 3] = palette[four >> 24];
        }
        for (; x < width; ++x) {
            target[x] = palette[source[x]];
        }
    });
}

void DecodeBgr24(const BitmapLayout& layout, const RowPiece& piece, CarrierImage& carrier) {
    const auto width = static_cast<std::size_t>(layout.width);
    ForEachRow(layout, piece, carrier, [&](const std::uint8_t* source, Colour* target) {
        for (std::size_t x = 0; x < width; ++x, source += 3) {
            // Bytes come blue, green, red, so ColourOf gets them in reverse.
            target[x] = ColourOf(source[2], source[1], source[0]);
        }
    });
}

void DecodeBgrx32(const BitmapLayout& layout, const RowPiece& piece, CarrierImage& carrier) {
    const auto width = static_cast<std::size_t>(layout.width);
    ForEachRow(layout, piece, carrier, [&](const std::uint8_t* source, Colour* target) {
        for (std::size_t x = 0; x < width; ++x, source += 4) {
            // The fourth byte of each pixel is skipped.
            target[x] = ColourOf(source[2], source[1], source[0]);
        }
    });
}

template <int kBits>
void DecodeBitFields(const BitmapLayout& layout, const RowPiece& piece, CarrierImage& carrier) {
    const auto width = static_cast<std::size_t>(layout.width);
    const ChannelField red(layout.masks.red);
    const ChannelField green(layout.masks.green);
    const ChannelField blue(layout.masks.blue);
    ForEachRow(layout, piece, carrier, [&](const std::uint8_t* source, Colour* target) {
        for (std::size_t x = 0; x < width; ++x, source += kBits / 8) {
            // Pixels are 2 or 4 little-endian bytes, by kBits.
            const std::uint32_t pixel = kBits == 16 ? LoadLittle16(source) : LoadLittle32(source);
            target[x] = ColourOf(red.Extract(pixel), green.Extract(pixel), blue.Extract(pixel));
        }
    });
}

// When the masks equal kMasks888, DecodeRows takes DecodeBgrx32, which reads bytes 0 to 2 directly
// instead of extracting through masks.
bool IsPlainBgrx(const ChannelMasks& masks) {
    return masks.red == kMasks888.red && masks.green == kMasks888.green &&
           masks.blue == kMasks888.blue;
}

}  // namespace

std::uint32_t LargestIndexInRows(const BitmapLayout& layout, std::span<const std::uint8_t> rows) {
    switch (layout.bitsPerPixel) {
        case 1:
            return LargestIndex<1>(layout, rows);
        case 4:
            return LargestIndex<4>(layout, rows);
        // Every depth other than 1 and 4 is scanned as 8-bit indexes.
        default:
            return LargestIndex<8>(layout, rows);
    }
}

PixelColours::PixelColours(const BitmapLayout& layout)
    : bits_(layout.bitsPerPixel),
      pixelBytes_(static_cast<std::size_t>(std::max(layout.bitsPerPixel / 8, 1))),
      palette_(layout.palette),
      red_(layout.masks.red),
      green_(layout.masks.green),
      blue_(layout.masks.blue) {}

Colour PixelColours::At(const std::uint8_t* bytes, std::uint64_t x) const {
    switch (bits_) {
        case 1:
            // `bytes` points at the byte that holds pixel x, so only x's place within that byte, x
            // % 8 here, picks the bits.
            return palette_[IndexAt<1>(bytes, x % 8)];
        case 4:
            return palette_[IndexAt<4>(bytes, x % 2)];
        case 8:
            return palette_[bytes[0]];
        case 24:
            return ColourOf(bytes[2], bytes[1], bytes[0]);
        // 16 bits are read as two bytes, and any other depth as four, both through the masks.
        default: {
            const std::uint32_t pixel = bits_ == 16 ? LoadLittle16(bytes) : LoadLittle32(bytes);
            return ColourOf(red_.Extract(pixel), green_.Extract(pixel), blue_.Extract(pixel));
        }
    }
}

void DecodeRows(const BitmapLayout& layout, std::int32_t firstFileRow,
                std::span<const std::uint8_t> rows, CarrierImage& carrier) {
    const RowPiece piece{firstFileRow, rows};
    switch (layout.bitsPerPixel) {
        case 1:
            return DecodeIndexed<1>(layout, piece, carrier);
        case 4:
            return DecodeIndexed<4>(layout, piece, carrier);
        case 8:
            return DecodeIndexed<8>(layout, piece, carrier);
        case 16:
            return DecodeBitFields<16>(layout, piece, carrier);
        case 24:
            return DecodeBgr24(layout, piece, carrier);
        default:
            // Every depth not matched above is decoded as 32 bits; plain masks take the byte path.
            if (IsPlainBgrx(layout.masks)) {
                return DecodeBgrx32(layout, piece, carrier);
            }
            return DecodeBitFields<32>(layout, piece, carrier);
    }
}

}  // namespace zarventa
