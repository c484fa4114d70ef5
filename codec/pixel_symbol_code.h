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

inline bool IsEven(std::int32_t value) {
    return value % 2 == 0;
}

// The smallest channel; on a tie the last of the tied ones in the order R, G, B.
// Defined here, like ReadCodeValue, because every symbol read goes through it.
inline CarryingChoice CarryingChannel(Channels c) {
    // All three tests run; a later one that holds replaces an earlier choice.
    CarryingChoice choice;
    if (c.r <= c.g && c.r <= c.b) {
        choice = {ChannelTag::R, c.r, c.g, c.b};
    }
    if (c.g <= c.r && c.g <= c.b) {
        choice = {ChannelTag::G, c.g, c.r, c.b};
    }
    if (c.b <= c.r && c.b <= c.g) {
        choice = {ChannelTag::B, c.b, c.r, c.g};
    }
    return choice;
}

// m, m + 0.33 or m + 0.67, with m the carrying value modulo 28.
inline double ReadCodeValue(Channels channels) {
    const CarryingChoice choice = CarryingChannel(channels);
    const std::int32_t whole = choice.m - 28 * (choice.m / 28);  // div truncates
    const bool pEven = IsEven(choice.p);
    const bool qEven = IsEven(choice.q);
    if (pEven && qEven) {
        return whole + 0.33;
    }
    if (!pEven && !qEven) {
        return whole + 0.67;
    }
    return whole;
}

}  // namespace zarventa
