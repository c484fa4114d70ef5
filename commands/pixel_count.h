#pragma once

// The text of the window's pixel counter.

#include <string>

#include "codec/carrier_image.h"

namespace zarventa {

// The carrier's pixel count as the commands see it, in single precision (so 4097 × 4097
// shows 16785408), always written as plain digits.
std::u16string PixelCountText(const CarrierImage& carrier);

}  // namespace zarventa
