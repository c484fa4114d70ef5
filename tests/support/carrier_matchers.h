/*
 * Compares two carriers pixel by pixel for gtest. SamePixels returns an AssertionResult, so
 * EXPECT_TRUE(SamePixels(a, b)) reports either the size mismatch or the first differing pixel,
 * with both colours written as rgb triples by DescribeColour.
 */
#pragma once

// Pixel-exact comparison of carriers that names the first pixel that differs.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "codec/carrier_image.h"

namespace zarventa::test_support {

inline std::string DescribeColour(Colour colour) {
    char text[32];
    std::snprintf(text, sizeof text, "rgb(%u, %u, %u)", RedOf(colour), GreenOf(colour),
                  BlueOf(colour));
    return text;
}

inline ::testing::AssertionResult SamePixels(const CarrierImage& actual,
                                             const CarrierImage& expected) {
    // Sizes are compared first, so the pixel loop never calls ColourAt outside either image.
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        return ::testing::AssertionFailure()
               << "size " << actual.Width() << " x " << actual.Height() << ", expected "
               << expected.Width() << " x " << expected.Height();
    }
    // The scan goes row by row, so the pixel reported is the one with the lowest y and, within
    // that row, the lowest x.
    for (std::int32_t y = 0; y < actual.Height(); ++y) {
        for (std::int32_t x = 0; x < actual.Width(); ++x) {
            if (actual.ColourAt(x, y) != expected.ColourAt(x, y)) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is "
                       << DescribeColour(actual.ColourAt(x, y)) << ", expected "
                       << DescribeColour(expected.ColourAt(x, y));
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zarventa::test_support
