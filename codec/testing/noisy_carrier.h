#pragma once

// A picture of random colours for tests and benchmarks: a walk over it reads random
// symbols, and its pixels exercise every branch of the readers and writers.

#include <cstdint>
#include <random>

#include "codec/carrier_image.h"

namespace zarventa::test_support {

inline CarrierImage NoisyCarrier(std::int32_t width, std::int32_t height, unsigned seed = 7) {
    CarrierImage carrier(width, height);
    std::mt19937 random(seed);
    for (std::int32_t y = 0; y < height; ++y) {
        for (Colour& colour : carrier.Row(y)) {
            colour = static_cast<Colour>(random() & 0xFFFFFFu);
        }
    }
    return carrier;
}

}  // namespace zarventa::test_support
