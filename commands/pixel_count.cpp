#include "commands/pixel_count.h"

#include <cstdint>

#include "codec/pixel_grid.h"

namespace zarventa {

std::u16string PixelCountText(const CarrierImage& carrier) {
    const float pixelCount = PixelGrid(carrier).PixelCount();
    const std::string digits = std::to_string(static_cast<std::int64_t>(pixelCount));
    return {digits.begin(), digits.end()};
}

}  // namespace zarventa
