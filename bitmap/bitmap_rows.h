#pragma once

// The rows of an uncompressed bitmap, decoded straight into the carrier.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "bitmap/bitmap_bit_fields.h"
#include "bitmap/bitmap_layout.h"
#include "codec/carrier_image.h"

namespace zarventa {

// The largest colour index that `rows`, whole rows of an uncompressed indexed bitmap,
// use; the padding at the end of each row does not count.
std::uint32_t LargestIndexInRows(const BitmapLayout& layout, std::span<const std::uint8_t> rows);

// Fills the carrier rows that `rows` hold, whole rows in the file's order from the file's
// row `firstFileRow` on; the carrier has the layout's width and height. The caller has
// checked that every index lies inside the colour table.
void DecodeRows(const BitmapLayout& layout, std::int32_t firstFileRow,
                std::span<const std::uint8_t> rows, CarrierImage& carrier);

// The colour of one pixel of an uncompressed bitmap, from the bytes that hold it: the
// same colours as DecodeRows gives.
class PixelColours {
  public:
    explicit PixelColours(const BitmapLayout& layout);

    // How many bytes hold one pixel: 1 for indexes packed several to a byte.
    std::size_t PixelBytes() const { return pixelBytes_; }
    // Where pixel x starts in its row.
    std::uint64_t ByteInRow(std::uint64_t x) const {
        return x * static_cast<std::uint64_t>(bits_) / 8;
    }
    // `bytes` holds the PixelBytes() bytes from ByteInRow(x) on.
    Colour At(const std::uint8_t* bytes, std::uint64_t x) const;

  private:
    int bits_;
    std::size_t pixelBytes_;
    std::array<Colour, 256> palette_;
    ChannelField red_;
    ChannelField green_;
    ChannelField blue_;
};

}  // namespace zarventa
