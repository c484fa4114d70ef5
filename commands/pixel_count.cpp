/*
 * Gives the carrier's pixel count exactly, and as the decimal text the window's counter shows.
 */
#include "commands/pixel_count.h"

namespace zarventa {

std::uint64_t ExactPixelCount(const CarrierImage& carrier) {
    // Both sides are widened first, so the product is taken in 64 bits.
    return static_cast<std::uint64_t>(carrier.Width()) *
           static_cast<std::uint64_t>(carrier.Height());
}

std::u16string PixelCountText(const CarrierImage& carrier) {
    const std::string digits = std::to_string(ExactPixelCount(carrier));
    // The digits are ASCII, so each one becomes one UTF-16 unit.
    return {digits.begin(), digits.end()};
}

}  // namespace zarventa
