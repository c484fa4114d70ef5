/*
 * Keeps, for each pixel written since the last Reset, its colour before the first write, plus a
 * bitmap of announced pixels. BeforeWrite must come before a pixel changes. Figures, Any and
 * Revert then compare the kept colours with the carrier's current ones, so a pixel written back to
 * its old colour counts as unchanged. Reset drops both vectors.
 */
#include "ui/picture/picture_changes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zarventa {

void PictureChanges::Reset() {
    originals_.clear();
    originals_.shrink_to_fit();
    announced_.clear();
    announced_.shrink_to_fit();
}

void PictureChanges::BeforeWrite(const CarrierImage& carrier, std::size_t index) {
    const std::size_t pixels =
        static_cast<std::size_t>(carrier.Width()) * static_cast<std::size_t>(carrier.Height());
    if (index >= pixels) {
        return;
    }
    // One bit per pixel, rounded up to whole 64-bit words: 100 pixels take 2 words.
    const std::size_t words = (pixels + 63) / 64;
    if (announced_.size() != words) {
        // The first write since the reference was taken; or a picture of another size
        // that came without a Reset, whose record would be meaningless.
        Reset();
        announced_.assign(words, 0);
    }
    // Pixel 70, for example, lands in word 1, bit 6.
    std::uint64_t& word = announced_[index / 64];
    const std::uint64_t bit = std::uint64_t{1} << (index % 64);
    // Already announced: the colour kept is the one before its first write, and later writes add
    // nothing.
    if ((word & bit) != 0) {
        return;
    }
    word |= bit;
    originals_.push_back({static_cast<std::uint32_t>(index), carrier.ColourAtIndex(index)});
}

ChangeFigures PictureChanges::Figures(const CarrierImage& carrier) const {
    ChangeFigures figures;
    double squaredSum = 0;
    for (const Original& original : originals_) {
        const Colour now = carrier.ColourAtIndex(original.index);
        if (now == original.colour) {
            continue;
        }
        ++figures.changedPixels;
        // Shifts 0, 8 and 16 take the three colour bytes; the fourth byte is not measured.
        for (const int shift : {0, 8, 16}) {
            const int difference = std::abs(static_cast<int>((now >> shift) & 0xFFu) -
                                            static_cast<int>((original.colour >> shift) & 0xFFu));
            figures.largestChannelChange = std::max(figures.largestChannelChange, difference);
            squaredSum += static_cast<double>(difference) * difference;
        }
    }
    if (figures.changedPixels == 0) {
        figures.psnr = std::numeric_limits<double>::infinity();
        return figures;
    }
    // The mean runs over every channel value of the picture, not only the changed ones. For
    // example, a 100 x 100 picture with one channel off by 255 gives MSE 255²/30000, so PSNR is 10
    // log10(30000), about 44.8 dB.
    const double values = static_cast<double>(carrier.Width()) * carrier.Height() * 3;
    figures.psnr = 10 * std::log10(255.0 * 255.0 / (squaredSum / values));
    return figures;
}

bool PictureChanges::Any(const CarrierImage& carrier) const {
    return std::ranges::any_of(originals_, [&carrier](const Original& original) {
        return carrier.ColourAtIndex(original.index) != original.colour;
    });
}

void PictureChanges::Revert(CarrierImage& carrier) {
    const std::size_t pixels =
        static_cast<std::size_t>(carrier.Width()) * static_cast<std::size_t>(carrier.Height());
    for (const Original& original : originals_) {
        // An index at or beyond the carrier's pixel count is skipped rather than written past its
        // end.
        if (original.index < pixels) {
            carrier.SetColourAtIndex(original.index, original.colour);
        }
    }
    Reset();
}

}  // namespace zarventa
