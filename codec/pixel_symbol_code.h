#pragma once

// How one pixel holds a code value: the smallest channel carries the whole part
// modulo 28, and the parities of the two others carry the third.

#include <cstdint>

#include "codec/pixel_grid.h"

namespace zarventa {

enum class ChannelTag : char { R = 'R', G = 'G', B = 'B' };

// The carrying channel with its value M and the partner channels P and Q, in the
// order R, G, B.
struct CarryingChoice {
    ChannelTag tag = ChannelTag::R;
    std::int32_t m = 0;
    std::int32_t p = 0;
    std::int32_t q = 0;
    friend bool operator==(const CarryingChoice&, const CarryingChoice&) = default;
};

// The smallest channel; on a tie the last of the tied ones in the order R, G, B.
CarryingChoice CarryingChannel(Channels channels);

// m, m + 0.33 or m + 0.67, with m the carrying value modulo 28.
double ReadCodeValue(Channels channels);

inline bool IsEven(std::int32_t value) {
    return value % 2 == 0;
}

}  // namespace zarventa
