/*
 * Turns a BitmapRefusal into a translated sentence for the user. BitmapRefusalText picks the text
 * by reason and fills %1 and %2 with the refusal's first and second numbers in decimal. Mask
 * reasons choose one of three texts by channel, and texts that name a count choose singular or
 * plural through TrN.
 */
#include "bitmap/bitmap_refusal.h"

#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

// Translates only the text for the given channel; kBlue, and any value outside the three named
// channels, reach the return after the switch.
std::string MaskText(MaskChannel channel, const char* red, const char* green, const char* blue) {
    switch (channel) {
        case MaskChannel::kRed:
            return Tr(red);
        case MaskChannel::kGreen:
            return Tr(green);
        case MaskChannel::kBlue:
            break;
    }
    return Tr(blue);
}

// Decimal text of the number, with a minus sign when negative, as the sentence shows it.
std::string Count(std::int64_t count) {
    return std::to_string(count);
}

// The count that TrN picks a form by, as the distance from zero; negating count + 1 and then
// adding 1 cannot overflow, e.g. -3 gives 2 + 1 = 3 and INT64_MIN gives 2^63.
std::uint64_t PluralCount(std::int64_t count) {
    return count < 0 ? static_cast<std::uint64_t>(-(count + 1)) + 1
                     : static_cast<std::uint64_t>(count);
}

using Reason = BitmapRefusalReason;

}  // namespace

std::string BitmapRefusalText(const BitmapRefusal& refusal) {
    // Both numbers are turned into text up front, whether or not the chosen text uses them.
    const std::string first = Count(refusal.first);
    const std::string second = Count(refusal.second);
    switch (refusal.reason) {
        case Reason::kNotABitmap:
            return Tr("the file is not a Windows bitmap");
        case Reason::kEndsInsideHeader:
            return Tr("the file ends inside the bitmap's header");
        case Reason::kUnknownHeaderSize:
            return Fill(Tr("the bitmap's header has an unknown size (%1 bytes)"), {first});
        case Reason::kPlanesNotOne:
            // The planes count, taken as a distance from zero by PluralCount, picks the form; e.g.
            // -1 picks it as 1 would, while the text still shows -1.
            return Fill(TrN("the bitmap has %1 colour plane, where a bitmap has exactly 1",
                            "the bitmap has %1 colour planes, where a bitmap has exactly 1",
                            PluralCount(refusal.first)),
                        {first});
        case Reason::kHoldsJpeg:
            return Tr("the bitmap holds a JPEG picture, which Zarventa does not read");
        case Reason::kHoldsPng:
            return Tr("the bitmap holds a PNG picture, which Zarventa does not read");
        case Reason::kUnknownBitDepth:
            return Fill(TrN("the bitmap has %1 bit per pixel, which Zarventa does not read",
                            "the bitmap has %1 bits per pixel, which Zarventa does not read",
                            PluralCount(refusal.first)),
                        {first});
        case Reason::kRle8NeedsEightBits:
            return Fill(Tr("RLE8 compression needs 8 bits per pixel, but the bitmap has %1"),
                        {first});
        case Reason::kRle4NeedsFourBits:
            return Fill(Tr("RLE4 compression needs 4 bits per pixel, but the bitmap has %1"),
                        {first});
        case Reason::kBitFieldsNeedWidePixels:
            return Fill(Tr("bit-field pixels need 16 or 32 bits, but the bitmap has %1"), {first});
        case Reason::kUnknownCompression:
            // The method number is shown as the refusal carries it in `first`.
            return Fill(Tr("the bitmap uses an unknown compression (method %1)"), {first});
        case Reason::kNegativeWidth:
            return Fill(Tr("the picture's width is negative (%1 pixels)"), {first});
        case Reason::kZeroWidth:
            return Tr("the picture is 0 pixels wide");
        case Reason::kZeroHeight:
            return Tr("the picture is 0 pixels high");
        case Reason::kTooLarge:
            // Both dimensions fill the text, e.g. first 70000 and second 70000 read "70000 × 70000
            // pixels".
            return Fill(Tr("the picture is too large: %1 × %2 pixels, more than Zarventa can "
                           "hold"),
                        {first, second});
        case Reason::kCompressedTopDown:
            return Tr("the bitmap is compressed and stored top to bottom, which is not allowed");
        case Reason::kPixelsInsideHeader:
            return Tr("the pixel data starts inside the bitmap's header");
        case Reason::kColourMaskEmpty:
            return MaskText(refusal.channel, TrMark("the red colour mask is empty"),
                            TrMark("the green colour mask is empty"),
                            TrMark("the blue colour mask is empty"));
        case Reason::kColourMaskNotOneRun:
            return MaskText(refusal.channel, TrMark("the red colour mask is not one run of bits"),
                            TrMark("the green colour mask is not one run of bits"),
                            TrMark("the blue colour mask is not one run of bits"));
        case Reason::kColourMaskOutsidePixel:
            // The channel's text is translated first and then filled, so %1 gets the bits per
            // pixel in whichever language comes back.
            return Fill(MaskText(refusal.channel,
                                 TrMark("the red colour mask lies outside the pixel's %1 bits"),
                                 TrMark("the green colour mask lies outside the pixel's %1 bits"),
                                 TrMark("the blue colour mask lies outside the pixel's %1 bits")),
                        {first});
        case Reason::kAlphaMaskOutsidePixel:
            // Alpha has a single text, as MaskChannel names no alpha channel.
            return Fill(Tr("the alpha mask lies outside the pixel's %1 bits"), {first});
        case Reason::kColourMasksOverlap:
            return Tr("the colour masks overlap");
        case Reason::kColourTableTooLarge:
            return Fill(Tr("the colour table has %1 entries, more than %2 bits per pixel can "
                           "use"),
                        {first, second});
        case Reason::kNoColourTable:
            return Tr("the bitmap has no colour table");
        case Reason::kEndsInsideColourTable:
            return Tr("the file ends inside the colour table");
        case Reason::kPixelsInsideColourTable:
            return Tr("the pixel data starts inside the colour table");
        case Reason::kEndsBeforePixels:
            return Tr("the file ends before its pixel data");
        case Reason::kEndsInsideCompressedPixels:
            return Tr("the file ends before the end of its compressed pixel data");
        case Reason::kCompressedPixelsPastPicture:
            return Tr("the compressed pixel data goes on past the end of the picture");
        case Reason::kRunPastRowEnd:
            return Tr("a run in the compressed pixel data goes past the end of its row");
        case Reason::kJumpLeavesPicture:
            return Tr("a jump in the compressed pixel data leaves the picture");
        case Reason::kColourBeyondTable:
            // Here the plural follows `second`, the table's entries, not the colour index in
            // `first`.
            return Fill(TrN("a pixel uses colour %1, but the colour table has only %2 entry",
                            "a pixel uses colour %1, but the colour table has only %2 entries",
                            PluralCount(refusal.second)),
                        {first, second});
        case Reason::kOutOfMemory:
            return Fill(Tr("there is not enough memory for a picture of %1 × %2 pixels"),
                        {first, second});
    }
    // Every listed reason returns above, so only a value outside the enum reaches this.
    return Tr("the bitmap cannot be read");
}

}  // namespace zarventa
