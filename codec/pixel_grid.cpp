#include "codec/pixel_grid.h"

#include <cassert>
#include <cmath>

namespace zarventa {
bool IsInside(const PixelAccess& carrier, PixelXY xy) {
    // Compared as doubles so that no out-of-range value is ever converted.
    return xy.x >= 0 && xy.y >= 0 && xy.x < carrier.Width() && xy.y < carrier.Height();
}

float PixelGrid::PixelCount() const {
    const auto width = static_cast<float>(carrier_.Width());
    const auto height = static_cast<float>(carrier_.Height());
    return width * height;
}

PixelXY IndexToXY(double index, float width) {
    const double w = width;
    if (!(index >= w) || !(w > 0)) {
        return {index, 0};
    }
    // Below 2^53 every whole index and product is exact: divide, then correct a quotient
    // that rounded across a whole number. Beyond, the quotient itself rounds, and fmod,
    // which is exact but slower, gives the column that repeated subtraction leaves (the
    // row is then far below any picture either way).
    constexpr double kExactWholeNumbers = 9007199254740992.0;  // 2^53
    if (index >= kExactWholeNumbers) {
        const double x = std::fmod(index, w);
        return {x, (index - x) / w};
    }
    double y = std::floor(index / w);
    double x = index - y * w;
    if (x < 0) {
        y -= 1;
        x += w;
    } else if (x >= w) {
        y += 1;
        x -= w;
    }
    return {x, y};
}

PixelXY PixelGrid::IndexToXY(double index) const {
    return zarventa::IndexToXY(index, static_cast<float>(carrier_.Width()));
}

Channels PixelGrid::ReadChannels(PixelXY xy) const {
    if (!IsInside(carrier_, xy)) {
        return ChannelsOf(kInvalidColour);
    }
    return ChannelsOf(carrier_.ColourAtIndex(static_cast<std::uint64_t>(xy.y) *
                                                 static_cast<std::uint64_t>(carrier_.Width()) +
                                             static_cast<std::uint64_t>(xy.x)));
}

namespace {

Colour ColourOfChannels(Channels channels) {
    assert(channels.r >= 0 && channels.r <= 255 && channels.g >= 0 && channels.g <= 255 &&
           channels.b >= 0 && channels.b <= 255);
    return static_cast<Colour>(channels.r) + 256u * static_cast<Colour>(channels.g) +
           65536u * static_cast<Colour>(channels.b);
}

}  // namespace

double PixelGrid::NextPosition(double position, double step, float pixelCount) {
    double next = position + step;
    if (next >= pixelCount) {
        next -= pixelCount;
    }
    return next;
}

void WritePixel(CarrierImage& carrier, PixelXY xy, Channels channels) {
    if (!IsInside(carrier, xy)) {
        return;
    }
    carrier.SetColour(static_cast<std::int64_t>(xy.x), static_cast<std::int64_t>(xy.y),
                      ColourOfChannels(channels));
}

void WritePixelAtIndex(PixelAccess& carrier, double index, Channels channels) {
    if (PixelGrid(carrier).ContainsIndex(index)) {
        carrier.SetColourAtIndex(static_cast<std::uint64_t>(index), ColourOfChannels(channels));
    }
}

}  // namespace zarventa
