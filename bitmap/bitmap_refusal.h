#pragma once

// Why the bitmap reader refuses a file: one reason each, with the numbers that its text
// names, and one table that puts every text together.

#include <cstdint>
#include <string>

namespace zarventa {

// Grouped by the part of the file they are about. A comment names the numbers that the
// text names: `first`, then `second`.
enum class BitmapRefusalReason {
    // The file header, and the size of the header that follows it.
    kNotABitmap,
    kEndsInsideHeader,
    kUnknownHeaderSize,  // the header's size in bytes
    // The info header.
    kPlanesNotOne,  // the colour planes
    kHoldsJpeg,
    kHoldsPng,
    kUnknownBitDepth,          // the bits per pixel
    kRle8NeedsEightBits,       // the bits per pixel
    kRle4NeedsFourBits,        // the bits per pixel
    kBitFieldsNeedWidePixels,  // the bits per pixel
    kUnknownCompression,       // the compression method
    kNegativeWidth,            // the width
    kZeroWidth,
    kZeroHeight,
    kTooLarge,  // the width, the height
    kCompressedTopDown,
    kPixelsInsideHeader,
    // The colour masks of bit-field pixels; `channel` names the mask.
    kColourMaskEmpty,
    kColourMaskNotOneRun,
    kColourMaskOutsidePixel,  // the bits per pixel
    kAlphaMaskOutsidePixel,   // the bits per pixel
    kColourMasksOverlap,
    // The colour table.
    kColourTableTooLarge,  // the entries, the bits per pixel
    kNoColourTable,
    kEndsInsideColourTable,
    kPixelsInsideColourTable,
    // The pixels.
    kEndsBeforePixels,
    kEndsInsideCompressedPixels,
    kCompressedPixelsPastPicture,
    kRunPastRowEnd,
    kJumpLeavesPicture,
    kColourBeyondTable,  // the colour index, the table's entries
    kOutOfMemory,        // the width, the height
};

enum class MaskChannel { kRed, kGreen, kBlue };

struct BitmapRefusal {
    BitmapRefusalReason reason = BitmapRefusalReason::kNotABitmap;
    std::int64_t first = 0;
    std::int64_t second = 0;
    MaskChannel channel = MaskChannel::kRed;
    friend bool operator==(const BitmapRefusal&, const BitmapRefusal&) = default;
};

// The refusal in words for the user, starting in lower case without a full stop ("the
// file ends before its pixel data").
std::string BitmapRefusalText(const BitmapRefusal& refusal);

}  // namespace zarventa
