/*
 * Tests how a walk index maps to a pixel and how pixels are read and written through PixelGrid and
 * the free functions. IndexToXY is compared with the format's repeated subtraction, including
 * exactness at large indexes. Indexes outside the grid must read the invalid colour and writes
 * there must change nothing. NextPosition must wrap by the pixel count at most once. The pixel
 * count is rounded to single precision, and a count rounded up lets the walk reach one index past
 * the last pixel.
 */
#include "codec/pixel_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zarventa {
namespace {

// The column and row by repeated subtraction, as the format defines them.
PixelXY IndexToXYBySubtraction(double index, float width) {
    // A negative index never enters the loop, so it stays as a negative column on row 0. The table
    // below expects {-3, 0} for this reason.
    PixelXY xy{index, 0};
    while (xy.x >= width) {
        xy.x -= width;
        xy.y += 1;
    }
    return xy;
}

TEST(PixelGrid, IndexToXYTable) {
    struct Case {
        double index;
        PixelXY expected;
    };
    // On a width of 5, index 19 is 3 full rows plus 4, giving {4, 3}. Index 20 lands on row 4, one
    // past the last row of the 5 × 4 carrier.
    const Case cases[] = {
        {0, {0, 0}}, {4, {4, 0}}, {5, {0, 1}}, {19, {4, 3}}, {20, {0, 4}}, {-3, {-3, 0}},
    };
    const CarrierImage carrier(5, 4);
    const PixelGrid grid(carrier);
    for (const Case& c : cases) {
        EXPECT_EQ(grid.IndexToXY(c.index), c.expected) << c.index;
    }
}

// Below 20000 every index and quotient is an exact double, so division must give the same column
// and row as subtraction.
TEST(PixelGrid, IndexToXYByDivisionMatchesRepeatedSubtraction) {
    for (float width : {1.0f, 3.0f, 7.0f, 640.0f, 4097.0f}) {
        for (int step = 0; step < 20000; ++step) {
            const auto index = static_cast<double>(step);
            ASSERT_EQ(IndexToXY(index, width), IndexToXYBySubtraction(index, width))
                << index << " / " << width;
        }
    }
}

// These indexes reach 2^53 − 1, the largest odd integer a double holds exactly.
TEST(PixelGrid, IndexToXYStaysExactForLargeIndexes) {
    for (float width : {3.0f, 7.0f, 4097.0f, 65535.0f}) {
        for (double index : {1e12 - 1, 1e12, 1e15 + 3, 9007199254740991.0}) {
            const PixelXY xy = IndexToXY(index, width);
            EXPECT_GE(xy.x, 0);
            EXPECT_LT(xy.x, width);
            // Row times width plus column must rebuild the index exactly, which proves that the
            // division lost nothing.
            EXPECT_EQ(xy.y * width + xy.x, index) << index << " / " << width;
        }
    }
}

TEST(PixelGrid, IndexToXYKeepsTheColumnInsideTheRowPastExactIntegers) {
    // Keyword steps reach 10^19, far past 2^53, where index / width rounds.
    for (float width : {3.0f, 7.0f, 20.0f, 4097.0f}) {
        for (double index : {9007199254740994.0, 99071887594705168.0, 8.26e18, 1e300}) {
            const PixelXY xy = IndexToXY(index, width);
            // The column must equal the exact remainder, so it always lies inside the row.
            EXPECT_EQ(xy.x, std::fmod(index, static_cast<double>(width)))
                << index << " / " << width;
            // The rounded quotient can be one too large, so the row is allowed to be one less than
            // floor(index / width).
            EXPECT_GE(xy.y, std::floor(index / width) - 1) << index << " / " << width;
        }
    }
}

// The carrier is filled with 0x112233, so reading its real colour instead of the invalid colour
// would fail the check.
TEST(PixelGrid, HugeAndNegativeIndexesReadTheInvalidColour) {
    const CarrierImage carrier(5, 4, 0x112233);
    const PixelGrid grid(carrier);
    // These channel values exceed 255, so they differ from any colour stored in the 24-bit
    // carrier.
    const Channels invalid{16777471, 65791, 511};
    for (double index : {-1.0, -1e19, 20.0, 8.26e18, 1e300}) {
        EXPECT_EQ(grid.ReadChannels(grid.IndexToXY(index)), invalid) << index;
    }
}

TEST(PixelGrid, WalksWrapOnceAtThePixelCount) {
    struct Case {
        double step;
        std::vector<double> positions;
    };
    // The pixel count is 12. With step 8 the positions are 8, then 16 − 12 = 4, then 12 − 12 = 0.
    // With step 17 the positions are 5, 10, then 27 − 12 = 15, which is not reduced again, so the
    // walk leaves the grid. Negative steps are never wrapped.
    const Case cases[] = {
        {8, {8, 4, 0, 8, 4, 0}},   {5, {5, 10, 3, 8, 1, 6, 11, 4, 9, 2, 7, 0, 5}},
        {17, {5, 10, 15, 20, 25}}, {0, {0, 0, 0}},
        {12, {0, 0, 0}},           {24, {12, 24, 36}},
        {-2, {-2, -4, -6}},
    };
    for (const Case& c : cases) {
        double position = 0;
        for (double expected : c.positions) {
            position = PixelGrid::NextPosition(position, c.step, 12.0f);
            EXPECT_EQ(position, expected) << "step " << c.step;
        }
    }
}

// Red comes from the low byte: 0x99 is 153, 0x66 is 102 and 0x33 is 51. The masks reach bit 24,
// which is why the invalid colour's channels come out above 255.
TEST(PixelGrid, ChannelMasksKeepBit24) {
    EXPECT_EQ(ChannelsOf(0x00336699), (Channels{153, 102, 51}));
    EXPECT_EQ(ChannelsOf(kInvalidColour), (Channels{16777471, 65791, 511}));
    EXPECT_EQ(ChannelsOf(0x00FFFFFF), (Channels{255, 255, 255}));
}

TEST(PixelGrid, ReadAndWriteChannels) {
    CarrierImage carrier(5, 4);
    WritePixel(carrier, {2, 3}, {153, 102, 51});
    EXPECT_EQ(carrier.ColourAt(2, 3), 0x00336699u);
    const PixelGrid grid(carrier);
    EXPECT_EQ(grid.ReadChannels({2, 3}), (Channels{153, 102, 51}));

    // The copy lets the test prove that none of the out-of-range writes below touched the carrier.
    const CarrierImage before = carrier;
    for (PixelXY outside : {PixelXY{5, 0}, PixelXY{0, 4}, PixelXY{-1, 0}, PixelXY{0, -1},
                            PixelXY{1e19, 1e19}, PixelXY{-1e19, 0}}) {
        WritePixel(carrier, outside, {1, 2, 3});
        EXPECT_EQ(grid.ReadChannels(outside), ChannelsOf(kInvalidColour));
    }
    EXPECT_EQ(carrier, before);
}

TEST(PixelGrid, PixelCountIsRoundedToSinglePrecision) {
    struct Case {
        int width;
        int height;
        float expected;
    };
    // Counts above 2^24 are rounded to an even neighbour under round-half-to-even. 16785409 falls
    // between 16785408 and 16785410 and goes down, while 16793603 goes up to 16793604.
    const Case cases[] = {
        {20, 15, 300.0f},
        {4096, 4096, 16777216.0f},
        {4097, 4097, 16785408.0f},  // true count 16785409: one less
        {4097, 4099, 16793604.0f},  // true count 16793603: one more
    };
    for (const Case& c : cases) {
        const CarrierImage carrier(c.width, c.height);
        EXPECT_EQ(PixelGrid(carrier).PixelCount(), c.expected) << c.width << " x " << c.height;
    }
}

TEST(PixelGrid, PixelCountAboveTheTrueCountReachesOnePastTheLastPixel) {
    const CarrierImage carrier(4097, 4099);
    const PixelGrid grid(carrier);
    const double count = grid.PixelCount();  // positions are doubles
    // The walk's last index lies at the true pixel count: below the bottom row.
    const PixelXY xy = grid.IndexToXY(count - 1);
    // 16793604 − 1 = 16793603 = 4097 × 4099, which is column 0 of row 4099, just below the last
    // row.
    EXPECT_EQ(xy, (PixelXY{0, 4099}));
    EXPECT_EQ(grid.ReadChannels(xy), ChannelsOf(kInvalidColour));
}

}  // namespace
}  // namespace zarventa

namespace zarventa {
namespace {

TEST(PixelGrid, IndexedAccessMatchesColumnAndRow) {
    for (const auto& [width, height] : {std::pair{5, 4}, std::pair{1, 7}, std::pair{4097, 5}}) {
        CarrierImage carrier = CarrierImage(width, height);
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                // Each pixel gets a colour derived from its column and row, so a read from the
                // wrong pixel would usually differ.
                carrier.SetColour(x, y, static_cast<Colour>(x * 7919 + y * 104729) & 0xFFFFFFu);
            }
        }
        const PixelGrid grid(carrier);
        const double count = static_cast<double>(width) * height;
        // The list covers negatives, both ends of the first row, the last pixel, one and two past
        // it, and an index far beyond 2^53.
        for (double index : {-5.0, -1.0, 0.0, 1.0, width - 1.0, double(width), count - 1, count,
                             count + 1, 1e19}) {
            const PixelXY xy = grid.IndexToXY(index);
            EXPECT_EQ(grid.ReadChannelsAtIndex(index), grid.ReadChannels(xy)) << index;
            EXPECT_EQ(grid.ContainsIndex(index), IsInside(carrier, xy)) << index;

            // The index-based and the column-and-row-based writes each work on their own copy, so
            // the two results can be compared in full, including the out-of-range indexes where
            // both must leave the carrier unchanged.
            CarrierImage byIndex = carrier;
            CarrierImage byXY = carrier;
            WritePixelAtIndex(byIndex, index, {1, 2, 3});
            WritePixel(byXY, xy, {1, 2, 3});
            EXPECT_EQ(byIndex, byXY) << index;
        }
    }
}

}  // namespace
}  // namespace zarventa
