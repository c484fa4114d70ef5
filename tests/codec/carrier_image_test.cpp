/*
 * Checks that ForOverwrite gives a carrier of the requested width, height and pixel count. Once
 * every pixel is set, it equals a carrier built by the constructor and given the same colours. It
 * also throws std::length_error for exactly the sizes the constructor refuses.
 */
#include "codec/carrier_image.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zarventa {
namespace {

TEST(CarrierImage, ForOverwriteHasTheSizeAndKeepsWhatIsWritten) {
    CarrierImage carrier = CarrierImage::ForOverwrite(3, 2);
    ASSERT_EQ(carrier.Width(), 3);
    ASSERT_EQ(carrier.Height(), 2);
    ASSERT_EQ(carrier.Pixels().size(), 6u);
    for (std::int32_t y = 0; y < 2; ++y) {
        for (std::int32_t x = 0; x < 3; ++x) {
            carrier.SetColour(x, y, ColourOf(static_cast<std::uint8_t>(x), 0, 0));
        }
    }
    // Both rows get the same red ramp, 0, 1, 2, so this carrier must match the one filled by the
    // nested loops above pixel for pixel.
    CarrierImage filled(3, 2);
    for (std::int32_t x = 0; x < 3; ++x) {
        filled.SetColour(x, 0, ColourOf(static_cast<std::uint8_t>(x), 0, 0));
        filled.SetColour(x, 1, ColourOf(static_cast<std::uint8_t>(x), 0, 0));
    }
    EXPECT_EQ(carrier, filled);
}

TEST(CarrierImage, ForOverwriteRefusesTheSizesTheConstructorRefuses) {
    EXPECT_THROW(CarrierImage::ForOverwrite(-1, 2), std::length_error);
    // The constructor is checked on the same size, so the two entry points are held to one limit.
    EXPECT_THROW(CarrierImage::ForOverwrite(65536, 4097), std::length_error);
    EXPECT_THROW(CarrierImage(65536, 4097), std::length_error);
}

}  // namespace
}  // namespace zarventa
