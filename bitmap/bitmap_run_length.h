#pragma once

// Run-length encoded bitmaps (RLE8 and RLE4): runs, literal stretches, end-of-line,
// end-of-picture and jumps. The data is walked twice: once to check it and find the
// colours it uses, before the carrier is allocated, then once to fill the carrier.

#include <cstdint>
#include <optional>

#include "bitmap/bitmap_layout.h"
#include "bitmap/bitmap_pixel_data.h"
#include "codec/carrier_image.h"

namespace zarventa {

struct RunLengthCheck {
    std::optional<BitmapRefusal> problem;  // why the data cannot be read, if it cannot
    std::uint32_t largestIndex = 0;        // the largest colour index it uses
    int readError = 0;                     // the file could not be read: no problem is sure
};

// The data is what `read` gives from the layout's pixel offset up to `fileSize`.
RunLengthCheck CheckRunLengthPixels(const BitmapLayout& layout, const FileBytesReader& read,
                                    std::uint64_t fileSize);

// Fills the carrier from data that CheckRunLengthPixels accepted. Pixels that the data
// skips, with jumps or early ends of line or picture, keep the carrier's black. 0, or the
// reader's error when the file could not be read.
int DecodeRunLengthPixels(const BitmapLayout& layout, const FileBytesReader& read,
                          std::uint64_t fileSize, CarrierImage& carrier);

}  // namespace zarventa
