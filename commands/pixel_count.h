#pragma once

// The text of the window's pixel counter.

#include <cstdint>
#include <string>

#include "codec/carrier_image.h"

namespace zarventa {

// The carrier's exact pixel count, width × height. (The walk uses the count in single
// precision, which is exact up to 2^24 and only there.)
std::uint64_t ExactPixelCount(const CarrierImage& carrier);

// That count written as plain digits: 16785409 for 4097 × 4097.
std::u16string PixelCountText(const CarrierImage& carrier);

}  // namespace zarventa
