#pragma once

// How far the walk of a step can bring anything new: after how many symbols it only
// revisits positions it has already visited, or stays outside the picture for good.

#include <cstdint>

#include "codec/pixel_access.h"

namespace zarventa {

// The number of symbols from the start of the walk after which no position appears
// that has not appeared before, counting positions outside the picture as one (they
// all read the invalid colour). For 0 <= step <= N that is the walk's period,
// N / gcd(step, N); for N < step < 2N the positions inside [0, N), after which the
// walk never comes back; for other steps 0.
std::uint64_t SymbolsBeforeNothingNew(double step, float pixelCount);

// How the walk of a step covers the picture: the distinct positions inside it that the
// walk visits before it repeats a position or first leaves the picture, and which of
// the two ends that run. The pixel count N in single precision can exceed the true
// count, so positions are checked against the picture.
struct WalkInside {
    std::uint64_t distinctPositions = 0;
    bool leavesPicture = false;  // false: the walk comes back to a position it visited
    friend bool operator==(const WalkInside&, const WalkInside&) = default;
};
WalkInside WalkInsidePicture(double step, const PixelAccess& carrier);

inline std::uint64_t DistinctPositionsInside(double step, const PixelAccess& carrier) {
    return WalkInsidePicture(step, carrier).distinctPositions;
}

}  // namespace zarventa
