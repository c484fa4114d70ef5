/*
 * Computes, by visiting every pixel of two pictures of the same size, the change figures that the
 * tests hold up against what PictureChanges reports: how many pixels differ in colour, the largest
 * difference in any one channel, and the PSNR over all channel samples.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "codec/carrier_image.h"
#include "ui/picture/picture_changes.h"

namespace zarventa::test_support {

// The figures from two whole pictures, as a plain comparison gives them.
inline ChangeFigures ComparedFigures(const CarrierImage& before, const CarrierImage& after) {
    ChangeFigures figures;
    double squaredSum = 0;
    for (std::size_t i = 0; i < before.Pixels().size(); ++i) {
        const Colour a = before.ColourAtIndex(i);
        const Colour b = after.ColourAtIndex(i);
        figures.changedPixels += a != b ? 1 : 0;
        for (const auto channel : {RedOf, GreenOf, BlueOf}) {
            const int difference = std::abs(channel(a) - channel(b));
            figures.largestChannelChange = std::max(figures.largestChannelChange, difference);
            squaredSum += difference * difference;
        }
    }
    // The mean is over three samples per pixel, so one channel off by 29 in a 10 by 10 picture
    // gives 841 / 300; identical pictures give 0 and an infinite PSNR.
    const double mse = squaredSum / (static_cast<double>(before.Pixels().size()) * 3);
    figures.psnr =
        mse == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(255.0 * 255.0 / mse);
    return figures;
}

}  // namespace zarventa::test_support
