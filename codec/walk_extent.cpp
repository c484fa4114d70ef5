#include "codec/walk_extent.h"

#include <cmath>
#include <numeric>

#include "codec/pixel_grid.h"

namespace zarventa {
namespace {

std::uint64_t TrueCount(const PixelAccess& carrier) {
    return static_cast<std::uint64_t>(carrier.Width()) *
           static_cast<std::uint64_t>(carrier.Height());
}

}  // namespace

std::uint64_t SymbolsBeforeNothingNew(double step, float pixelCount) {
    const double count = pixelCount;
    if (!(count >= 1)) {
        return 0;
    }
    if (step >= 0 && step <= count) {
        const auto n = static_cast<std::uint64_t>(count);
        return n / std::gcd(static_cast<std::uint64_t>(step), n);
    }
    if (step > count && step < 2 * count) {
        return static_cast<std::uint64_t>(std::floor((count - 1) / (step - count)));
    }
    return 0;
}

WalkInside WalkInsidePicture(double step, const PixelAccess& carrier) {
    const PixelGrid grid(carrier);
    const double count = grid.PixelCount();
    const std::uint64_t trueCount = TrueCount(carrier);
    if (trueCount == 0) {
        return {0, true};
    }
    if (step > count && step < 2 * count) {
        // Indexes k (step - N) rise until they leave the picture, and never wrap.
        return {static_cast<std::uint64_t>(
                    std::floor((static_cast<double>(trueCount) - 1) / (step - count))),
                true};
    }
    const std::uint64_t period = SymbolsBeforeNothingNew(step, grid.PixelCount());
    if (period == 0) {
        return {0, true};  // every index outside
    }
    if (count <= static_cast<double>(trueCount)) {
        return {period, false};  // every index below N lies inside
    }
    // Only pictures above 2^24 pixels get here: walk until an index past the last pixel.
    double position = 0;
    for (std::uint64_t visited = 0; visited < period; ++visited) {
        position = PixelGrid::NextPosition(position, step, grid.PixelCount());
        if (position >= static_cast<double>(trueCount)) {
            return {visited, true};
        }
    }
    return {period, false};
}

}  // namespace zarventa
