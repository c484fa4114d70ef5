#include "codec/embed_symbol.h"

#include <cmath>

#include "codec/pixel_symbol_code.h"

namespace zarventa {
namespace {

// kNone cannot occur for the alphabet's code values; it leaves the parities alone.
enum class FractionClass { kWhole, kOneThird, kTwoThirds, kNone };

bool NearZero(double value) {
    return value > -0.001 && value < 0.001;
}

FractionClass FractionClassOf(double codeValue) {
    const double whole = std::floor(codeValue);
    if (NearZero(codeValue - whole)) {
        return FractionClass::kWhole;
    }
    if (NearZero((codeValue - 0.33) - whole)) {
        return FractionClass::kOneThird;
    }
    if (NearZero((codeValue - 0.67) - whole)) {
        return FractionClass::kTwoThirds;
    }
    return FractionClass::kNone;
}

// A partner at 255 cannot rise, so it drops to 254; if that meets the carrying value
// (only at 254) the carrying value drops a period to stay strictly smallest.
void LowerFromTop(std::int32_t& partner, std::int32_t& carrying) {
    partner = 254;
    if (carrying == partner) {
        carrying -= 28;
    }
}

Channels WriteBack(ChannelTag tag, std::int32_t m, std::int32_t p, std::int32_t q) {
    switch (tag) {
        case ChannelTag::R:
            return {m, p, q};
        case ChannelTag::G:
            return {p, m, q};
        case ChannelTag::B:
            break;
    }
    return {p, q, m};
}

// The start value of the carrying channel: the whole part of the code value plus the
// nearest number of periods of 28 to the channel's value `m`, at least none.
std::int32_t StartValue(double codeValue, std::int32_t m) {
    double periods = std::floor((m - codeValue) / 28 + 0.5);
    if (periods < 0) {
        periods = 0;
    }
    const auto whole = static_cast<std::int32_t>(std::floor(codeValue));
    return whole + 28 * static_cast<std::int32_t>(periods);
}

// Makes the carrying channel m strictly the smallest of the three. 28 itself is not
// lowered: that would give 0, and the partner rises to 29 instead.
void MakeCarryingSmallest(std::int32_t& m, std::int32_t& p, std::int32_t& q) {
    while (!(m < p && m < q)) {
        if (m >= p) {
            if (m > 28) {
                m -= 28;
            } else {
                p = m + 1;
            }
        }
        if (m >= q) {
            if (m > 28) {
                m -= 28;
            } else {
                q = m + 1;
            }
        }
    }
}

// Gives the partners p and q the parities that read as the code value's third: one
// even and one odd for a whole value, both even for a third, both odd for two thirds.
void SetThirdByParities(FractionClass fraction, std::int32_t& m, std::int32_t& p, std::int32_t& q) {
    switch (fraction) {
        case FractionClass::kWhole:
            if (IsEven(p) == IsEven(q)) {
                if (p < 255) {
                    ++p;
                } else if (q < 255) {
                    ++q;
                } else {
                    LowerFromTop(p, m);
                }
            }
            break;
        case FractionClass::kOneThird:
            for (std::int32_t* partner : {&p, &q}) {
                if (!IsEven(*partner)) {
                    if (*partner < 255) {
                        ++*partner;
                    } else {
                        LowerFromTop(*partner, m);
                    }
                }
            }
            break;
        case FractionClass::kTwoThirds:
            for (std::int32_t* partner : {&p, &q}) {
                if (IsEven(*partner)) {
                    ++*partner;
                }
            }
            break;
        case FractionClass::kNone:
            break;
    }
}

}  // namespace

Channels EmbedSymbol(double codeValue, Channels channels) {
    const CarryingChoice choice = CarryingChannel(channels);
    std::int32_t m = StartValue(codeValue, choice.m);
    std::int32_t p = choice.p;
    std::int32_t q = choice.q;
    MakeCarryingSmallest(m, p, q);
    SetThirdByParities(FractionClassOf(codeValue), m, p, q);
    return WriteBack(choice.tag, m, p, q);
}

}  // namespace zarventa
