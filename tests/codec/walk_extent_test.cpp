#include "codec/walk_extent.h"

#include <gtest/gtest.h>

#include "codec/carrier_image.h"

namespace zarventa {
namespace {

TEST(WalkExtent, SymbolsBeforeNothingNew) {
    struct Case {
        double step;
        std::uint64_t symbols;
    };
    const Case cases[] = {
        {5, 12},  {8, 3},  {6, 2},  {0, 1},  {12, 1},      {1, 12}, {17, 2},  // 5, 10, then outside
        {13, 11}, {23, 1}, {24, 0}, {-1, 0}, {8.26e18, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SymbolsBeforeNothingNew(c.step, 12.0f), c.symbols) << c.step;
    }
}

TEST(WalkExtent, DistinctPositionsInsideThePicture) {
    const CarrierImage small(4, 3);  // N = 12
    EXPECT_EQ(DistinctPositionsInside(5, small), 12u);
    EXPECT_EQ(DistinctPositionsInside(8, small), 3u);
    EXPECT_EQ(DistinctPositionsInside(0, small), 1u);
    EXPECT_EQ(DistinctPositionsInside(17, small), 2u);
    EXPECT_EQ(DistinctPositionsInside(30, small), 0u);
    EXPECT_EQ(DistinctPositionsInside(-3, small), 0u);
}

TEST(WalkExtent, APixelCountAboveTheTrueCountEndsTheWalkAtTheLastPixel) {
    // 4097 x 4099 rounds up by one: step 1 reaches the index one past the last pixel.
    const CarrierImage large(4097, 4099);
    EXPECT_EQ(DistinctPositionsInside(1, large), 4097u * 4099u - 1);
    // 4097 x 4097 rounds down by one: every index of the walk lies inside.
    const CarrierImage square(4097, 4097);
    EXPECT_EQ(DistinctPositionsInside(1, square), 4097u * 4097u - 1);
}

}  // namespace
}  // namespace zarventa
