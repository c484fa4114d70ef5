#pragma once

// The rows of an uncompressed bitmap, decoded straight into the carrier.

#include <cstdint>

#include "bitmap/bitmap_layout.h"
#include "codec/carrier_image.h"

namespace zarventa {

// The largest colour index that the pixels of an uncompressed indexed bitmap use; the
// padding at the end of each row does not count.
std::uint32_t LargestIndexInRows(const BitmapLayout& layout);

// Fills the carrier, which has the layout's width and height, from the layout's rows.
// The caller has checked that every index lies inside the colour table.
void DecodeRows(const BitmapLayout& layout, CarrierImage& carrier);

}  // namespace zarventa
