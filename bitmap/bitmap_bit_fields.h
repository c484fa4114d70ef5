#pragma once

// Bit-field pixels (16 and 32 bits): which bits hold red, green, blue and alpha, and
// how a channel of any width becomes 8 bits.

#include <array>
#include <cstdint>
#include <optional>

#include "bitmap/bitmap_refusal.h"

namespace zarventa {

struct ChannelMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;  // read and checked, but never shown
};

// The masks that uncompressed 16- and 32-bit bitmaps imply.
inline constexpr ChannelMasks kMasks555{0x7C00u, 0x03E0u, 0x001Fu, 0};
inline constexpr ChannelMasks kMasks888{0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};

// Why the masks cannot describe a pixel of `bitsPerPixel` bits, or nothing when they
// can: red, green and blue must each be one non-empty run of bits inside the pixel,
// and no two masks may share a bit.
std::optional<BitmapRefusal> MaskProblem(const ChannelMasks& masks, int bitsPerPixel);

// One channel of a checked mask. Channels narrower than 8 bits are scaled by bit
// replication, so that full scale reads 255; wider ones keep their top 8 bits.
class ChannelField {
  public:
    explicit ChannelField(std::uint32_t mask);

    std::uint8_t Extract(std::uint32_t pixel) const {
        return scale_[(pixel >> shift_) & valueMask_];
    }

  private:
    int shift_ = 0;
    std::uint32_t valueMask_ = 0;
    std::array<std::uint8_t, 256> scale_{};
};

}  // namespace zarventa
