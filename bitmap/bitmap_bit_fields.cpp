/*
 * Checks bit-field masks and turns one channel of a packed pixel into 8 bits. MaskProblem runs
 * ChannelProblem over red, green and blue in that order, then checks only that alpha fits the
 * pixel, then tests every pair of the four masks for a shared bit, returning the first failure.
 * ChannelField works out a shift, a value mask and a 256-entry table once from its mask, so that
 * Extract is one shift, one AND and one lookup.
 */
#include "bitmap/bitmap_bit_fields.h"

#include <bit>

namespace zarventa {
namespace {

// Shifting off the trailing zeros leaves a single run only if adding 1 carries through it: 0b0110
// becomes 0b11, and 0b11 & 0b100 is 0, while 0b1010 becomes 0b101, and 0b101 & 0b110 is 0b100. The
// mask must not be 0, since the shift would then be 32, which is undefined.
bool IsOneRun(std::uint32_t mask) {
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

using Reason = BitmapRefusalReason;

std::optional<BitmapRefusal> ChannelProblem(std::uint32_t mask, MaskChannel channel,
                                            int bitsPerPixel) {
    if (mask == 0) {
        return BitmapRefusal{.reason = Reason::kColourMaskEmpty, .channel = channel};
    }
    if (!IsOneRun(mask)) {
        return BitmapRefusal{.reason = Reason::kColourMaskNotOneRun, .channel = channel};
    }
    // A 32-bit pixel skips this test, because shifting by 32 is undefined and every mask fits such
    // a pixel.
    if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) {
        return BitmapRefusal{
            .reason = Reason::kColourMaskOutsidePixel, .first = bitsPerPixel, .channel = channel};
    }
    return std::nullopt;
}

// Repeats the n-bit value downwards from the top of a byte: 0b101 becomes 0b10110110.
std::uint8_t ReplicateToByte(std::uint32_t value, int bits) {
    std::uint32_t result = 0;
    // The value must have at least one bit, or the loop never ends; ChannelField only calls it
    // with 1 to 8 bits.
    for (int filled = 0; filled < 8; filled += bits) {
        const int shift = 8 - bits - filled;
        result |= shift >= 0 ? value << shift : value >> -shift;
    }
    return static_cast<std::uint8_t>(result);
}

}  // namespace

std::optional<BitmapRefusal> MaskProblem(const ChannelMasks& masks, int bitsPerPixel) {
    for (const auto& [mask, channel] :
         {std::pair{masks.red, MaskChannel::kRed}, std::pair{masks.green, MaskChannel::kGreen},
          std::pair{masks.blue, MaskChannel::kBlue}}) {
        if (auto problem = ChannelProblem(mask, channel, bitsPerPixel)) {
            return problem;
        }
    }
    // Alpha may be 0 or of any shape; only its bits must lie inside the pixel.
    if (bitsPerPixel < 32 && (masks.alpha >> bitsPerPixel) != 0) {
        return BitmapRefusal{Reason::kAlphaMaskOutsidePixel, bitsPerPixel};
    }
    // All six pairs are tested, alpha included, so an alpha mask that shares a bit with a colour
    // is refused as well.
    const std::uint32_t all[] = {masks.red, masks.green, masks.blue, masks.alpha};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = i + 1; j < 4; ++j) {
            if ((all[i] & all[j]) != 0) {
                return BitmapRefusal{Reason::kColourMasksOverlap};
            }
        }
    }
    return std::nullopt;
}

ChannelField::ChannelField(std::uint32_t mask) {
    if (mask == 0) {
        return;  // reads as 0; MaskProblem refuses such masks before any pixel is read
    }
    const int low = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // A wider channel drops its low bits: the mask 0x3FF00000 has low 20 and bits 10, so kept is
    // 8, the shift is 22 and the value mask is 0xFF.
    const int kept = bits > 8 ? 8 : bits;
    shift_ = low + (bits - kept);
    valueMask_ = (std::uint32_t{1} << kept) - 1;
    // Entries above valueMask_ stay 0 and are never looked up, since Extract masks its index
    // first.
    for (std::uint32_t value = 0; value <= valueMask_; ++value) {
        scale_[value] = ReplicateToByte(value, kept);
    }
}

}  // namespace zarventa
