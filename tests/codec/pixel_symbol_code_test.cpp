/*
 * Tests which channel CarryingChannel picks as the carrier, the partner order it returns, and the
 * code value ReadCodeValue takes from a pixel. The cases include ties, the ends of the channel
 * range and the invalid colour.
 */
#include "codec/pixel_symbol_code.h"

#include <gtest/gtest.h>

namespace zarventa {
namespace {

TEST(PixelSymbolCode, ReadingsAndTheTieRule) {
    struct Case {
        Channels channels;
        ChannelTag tag;
        double reading;
    };
    // Ties go to the later channel in RGB order. {10, 10, 20} picks G over R, while {20, 10, 10},
    // {10, 20, 10} and {5, 5, 5} pick B. A reading of 0, as for {28, 100, 101}, is no alphabet
    // code value.
    const Case cases[] = {
        {{0, 0, 0}, ChannelTag::B, 0.33},
        {{255, 255, 255}, ChannelTag::B, 3.67},
        {{10, 10, 20}, ChannelTag::G, 10.33},
        {{20, 10, 10}, ChannelTag::B, 10.33},
        {{10, 20, 10}, ChannelTag::B, 10.33},
        {{5, 5, 5}, ChannelTag::B, 5.67},
        {{28, 100, 101}, ChannelTag::R, 0},
        {{27, 30, 32}, ChannelTag::R, 27.33},
        {{27, 31, 33}, ChannelTag::R, 27.67},
        {{56, 57, 59}, ChannelTag::R, 0.67},
        {{255, 255, 254}, ChannelTag::B, 2.67},
        {{16777471, 65791, 511}, ChannelTag::B, 7.67},  // the invalid colour
        {{30, 40, 50}, ChannelTag::R, 2.33},
        {{41, 30, 50}, ChannelTag::G, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CarryingChannel(c.channels).tag, c.tag)
            << c.channels.r << "," << c.channels.g << "," << c.channels.b;
        EXPECT_EQ(ReadCodeValue(c.channels), c.reading)
            << c.channels.r << "," << c.channels.g << "," << c.channels.b;
    }
}

// The two partners keep their RGB order. For {2, 1, 3}, G is the smallest channel and its partners
// are r = 2, then b = 3.
TEST(PixelSymbolCode, PartnersFollowTheOrderRGB) {
    EXPECT_EQ(CarryingChannel({1, 2, 3}), (CarryingChoice{ChannelTag::R, 1, 2, 3}));
    EXPECT_EQ(CarryingChannel({2, 1, 3}), (CarryingChoice{ChannelTag::G, 1, 2, 3}));
    EXPECT_EQ(CarryingChannel({2, 3, 1}), (CarryingChoice{ChannelTag::B, 1, 2, 3}));
}

}  // namespace
}  // namespace zarventa
