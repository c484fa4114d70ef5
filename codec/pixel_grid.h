#pragma once

// The codec's view of the carrier: its pixel count, the mapping from running index
// to column and row, the channels of one pixel, and the walk of positions.

#include <cstdint>

#include "codec/carrier_image.h"
#include "codec/pixel_access.h"

namespace zarventa {

// Column and row of a pixel. Whole numbers held as doubles, since the walk can
// produce positions far beyond any integer type (steps reach about 10^19).
struct PixelXY {
    double x = 0;
    double y = 0;
    friend bool operator==(const PixelXY&, const PixelXY&) = default;
};

// The three channels of a pixel as whole numbers: 0 to 255 inside the carrier,
// larger for the invalid colour read outside it.
struct Channels {
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    friend bool operator==(const Channels&, const Channels&) = default;
};

// Splits a colour with masks that keep bit 24, so the invalid colour gives
// (16777471, 65791, 511).
constexpr Channels ChannelsOf(Colour colour) {
    return {static_cast<std::int32_t>(colour & 0x010000FFu),
            static_cast<std::int32_t>((colour & 0x0100FF00u) / 256u),
            static_cast<std::int32_t>((colour & 0x01FF0000u) / 65536u)};
}

class PixelGrid {
  public:
    explicit PixelGrid(const PixelAccess& carrier) : carrier_(carrier) {}

    // W x H in single precision, rounded to the nearest single: above 2^24 pixels it
    // can differ from the true pixel count.
    float PixelCount() const;

    // Index to column and row, as repeated subtraction of W would give it: x = index
    // and y = 0 for an index below W (negative ones included).
    PixelXY IndexToXY(double index) const;

    Channels ReadChannels(PixelXY xy) const;

    // ReadChannels(IndexToXY(index)) without the division: a whole index from 0 to the
    // true pixel count less one names pixels_[index] directly; any other reads the
    // invalid colour.
    Channels ReadChannelsAtIndex(double index) const {
        return ContainsIndex(index)
                   ? ChannelsOf(carrier_.ColourAtIndex(static_cast<std::uint64_t>(index)))
                   : ChannelsOf(kInvalidColour);
    }

    // Whether a whole index names a pixel: from 0 to the true pixel count less one
    // (the single-precision pixel count can be larger).
    bool ContainsIndex(double index) const {
        return index >= 0 && index < static_cast<double>(carrier_.Width()) *
                                         static_cast<double>(carrier_.Height());
    }

    // The next running index of the walk: one step on, minus N once if that reaches N.
    static double NextPosition(double position, double step, float pixelCount);

  private:
    const PixelAccess& carrier_;
};

// Whether (x, y) names a pixel of the carrier.
bool IsInside(const PixelAccess& carrier, PixelXY xy);

// Index to column and row for a width read as a single-precision number.
PixelXY IndexToXY(double index, float width);

// Sets pixel (x, y) to R + 256 G + 65536 B. Channels must lie in 0 to 255; a write
// outside the carrier changes nothing.
void WritePixel(CarrierImage& carrier, PixelXY xy, Channels channels);

// WritePixel(carrier, IndexToXY(index), channels) without the division.
void WritePixelAtIndex(PixelAccess& carrier, double index, Channels channels);

}  // namespace zarventa
