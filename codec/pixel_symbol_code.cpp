#include "codec/pixel_symbol_code.h"

namespace zarventa {

CarryingChoice CarryingChannel(Channels c) {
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

double ReadCodeValue(Channels channels) {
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
