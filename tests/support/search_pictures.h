#pragma once

// Pictures for the tests of the search without keyword: photo-like smooth colour with
// a little noise, and flat areas beside noise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "codec/carrier_image.h"
#include "codec/testing/noisy_carrier.h"

namespace zarventa::test_support {

// Smooth waves of colour, as a photograph's sky and shading, with the grain of a camera:
// each channel moves by a few levels at random.
inline CarrierImage PhotoLikeCarrier(std::int32_t width, std::int32_t height, unsigned seed = 3) {
    CarrierImage carrier(width, height);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0, 6.28);
    std::uniform_int_distribution<int> grain(-3, 3);
    const double a = phase(random);
    const double b = phase(random);
    const double c = phase(random);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const auto level = [&](double wave) {
                const int value = static_cast<int>(128 + 100 * wave) + grain(random);
                return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
            };
            const double u = x / 37.0;
            const double v = y / 23.0;
            carrier.SetColour(
                x, y,
                ColourOf(level(std::sin(u + a) * std::cos(v * 0.7)),
                         level(std::sin(u * 0.6 + v + b)), level(std::cos(u * 0.3 - v * 0.8 + c))));
        }
    }
    return carrier;
}

// A third white, a third the grey #333333 (whose pixels read "*", so every walk that
// starts there reads an empty message), a third noise.
inline CarrierImage FlatAreasCarrier(std::int32_t width, std::int32_t height, unsigned seed = 5) {
    CarrierImage carrier = NoisyCarrier(width, height, seed);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            if (x < width / 3) {
                carrier.SetColour(x, y, ColourOf(255, 255, 255));
            } else if (x < 2 * width / 3) {
                carrier.SetColour(x, y, ColourOf(0x33, 0x33, 0x33));
            }
        }
    }
    return carrier;
}

// A drawing: flat fields of a few colours (a sky blue, a sun yellow, a leaf green, a
// white and a black that no Encode writes), with a soft band of shading, and no grain.
inline CarrierImage GraphicCarrier(std::int32_t width, std::int32_t height, unsigned seed = 13) {
    CarrierImage carrier(width, height, ColourOf(70, 130, 200));
    std::mt19937 random(seed);
    const Colour fields[] = {ColourOf(240, 200, 40), ColourOf(40, 150, 60), ColourOf(255, 255, 255),
                             ColourOf(10, 10, 10)};
    for (const Colour field : fields) {
        std::uniform_int_distribution<std::int32_t> x(0, width - 1);
        std::uniform_int_distribution<std::int32_t> y(0, height - 1);
        const std::int32_t left = x(random);
        const std::int32_t top = y(random);
        const std::int32_t right = std::min(width, left + 1 + width / 3);
        const std::int32_t bottom = std::min(height, top + 1 + height / 3);
        for (std::int32_t row = top; row < bottom; ++row) {
            for (std::int32_t column = left; column < right; ++column) {
                carrier.SetColour(column, row, field);
            }
        }
    }
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t column = 0; column < width / 5; ++column) {
            const auto shade =
                static_cast<std::uint8_t>(60 + 150 * column / std::max(1, width / 5));
            carrier.SetColour(column, row,
                              ColourOf(shade, static_cast<std::uint8_t>(shade / 2 + 90),
                                       static_cast<std::uint8_t>(255 - shade / 3)));
        }
    }
    return carrier;
}

}  // namespace zarventa::test_support
