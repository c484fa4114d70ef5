#include "bitmap/bitmap_refusal.h"

namespace zarventa {
namespace {

std::string ChannelName(MaskChannel channel) {
    switch (channel) {
        case MaskChannel::kRed:
            return "red";
        case MaskChannel::kGreen:
            return "green";
        case MaskChannel::kBlue:
            break;
    }
    return "blue";
}

std::string Entries(std::int64_t count) {
    return count == 1 ? std::string("only 1 entry") : "only " + std::to_string(count) + " entries";
}

using Reason = BitmapRefusalReason;

}  // namespace

std::string BitmapRefusalText(const BitmapRefusal& refusal) {
    const std::string first = std::to_string(refusal.first);
    const std::string second = std::to_string(refusal.second);
    switch (refusal.reason) {
        case Reason::kNotABitmap:
            return "the file is not a Windows bitmap";
        case Reason::kEndsInsideHeader:
            return "the file ends inside the bitmap's header";
        case Reason::kUnknownHeaderSize:
            return "the bitmap's header has an unknown size (" + first + " bytes)";
        case Reason::kPlanesNotOne:
            return "the bitmap has " + first + " colour planes, where a bitmap has exactly 1";
        case Reason::kHoldsJpeg:
            return "the bitmap holds a JPEG picture, which Zarventa does not read";
        case Reason::kHoldsPng:
            return "the bitmap holds a PNG picture, which Zarventa does not read";
        case Reason::kUnknownBitDepth:
            return "the bitmap has " + first + " bits per pixel, which Zarventa does not read";
        case Reason::kRle8NeedsEightBits:
            return "RLE8 compression needs 8 bits per pixel, but the bitmap has " + first;
        case Reason::kRle4NeedsFourBits:
            return "RLE4 compression needs 4 bits per pixel, but the bitmap has " + first;
        case Reason::kBitFieldsNeedWidePixels:
            return "bit-field pixels need 16 or 32 bits, but the bitmap has " + first;
        case Reason::kUnknownCompression:
            return "the bitmap uses an unknown compression (method " + first + ")";
        case Reason::kNegativeWidth:
            return "the picture's width is negative (" + first + " pixels)";
        case Reason::kZeroWidth:
            return "the picture is 0 pixels wide";
        case Reason::kZeroHeight:
            return "the picture is 0 pixels high";
        case Reason::kTooLarge:
            return "the picture is too large: " + first + " × " + second +
                   " pixels, more than Zarventa can hold";
        case Reason::kCompressedTopDown:
            return "the bitmap is compressed and stored top to bottom, which is not allowed";
        case Reason::kPixelsInsideHeader:
            return "the pixel data starts inside the bitmap's header";
        case Reason::kColourMaskEmpty:
            return "the " + ChannelName(refusal.channel) + " colour mask is empty";
        case Reason::kColourMaskNotOneRun:
            return "the " + ChannelName(refusal.channel) + " colour mask is not one run of bits";
        case Reason::kColourMaskOutsidePixel:
            return "the " + ChannelName(refusal.channel) +
                   " colour mask lies outside the pixel's " + first + " bits";
        case Reason::kAlphaMaskOutsidePixel:
            return "the alpha mask lies outside the pixel's " + first + " bits";
        case Reason::kColourMasksOverlap:
            return "the colour masks overlap";
        case Reason::kColourTableTooLarge:
            return "the colour table has " + first + " entries, more than " + second +
                   " bits per pixel can use";
        case Reason::kNoColourTable:
            return "the bitmap has no colour table";
        case Reason::kEndsInsideColourTable:
            return "the file ends inside the colour table";
        case Reason::kPixelsInsideColourTable:
            return "the pixel data starts inside the colour table";
        case Reason::kEndsBeforePixels:
            return "the file ends before its pixel data";
        case Reason::kEndsInsideCompressedPixels:
            return "the file ends before the end of its compressed pixel data";
        case Reason::kCompressedPixelsPastPicture:
            return "the compressed pixel data goes on past the end of the picture";
        case Reason::kRunPastRowEnd:
            return "a run in the compressed pixel data goes past the end of its row";
        case Reason::kJumpLeavesPicture:
            return "a jump in the compressed pixel data leaves the picture";
        case Reason::kColourBeyondTable:
            return "a pixel uses colour " + first + ", but the colour table has " +
                   Entries(refusal.second);
        case Reason::kOutOfMemory:
            return "there is not enough memory for a picture of " + first + " × " + second +
                   " pixels";
    }
    return "the bitmap cannot be read";
}

}  // namespace zarventa
