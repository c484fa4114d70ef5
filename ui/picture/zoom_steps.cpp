/*
 * Moves through a fixed list of percentages, comparing against a relative tolerance so that a zoom
 * sitting on a step moves on to the next one.
 */
#include "ui/picture/zoom_steps.h"

#include <algorithm>
#include <array>

namespace zarventa {
namespace {

// In per cent.
constexpr std::array kSteps{1.0,   2.0,    3.0,    5.0,    7.0,    10.0,   15.0,  20.0,  25.0,
                            33.0,  50.0,   67.0,   100.0,  150.0,  200.0,  300.0, 400.0, 600.0,
                            800.0, 1200.0, 1600.0, 2400.0, 3200.0, 4800.0, 6400.0};
// A zoom this close to a step counts as that step.
constexpr double kSameStep = 1e-6;

}  // namespace

double ZoomStepAbove(double zoom) {
    const double percent = zoom * 100;
    const auto* above = std::ranges::find_if(
        kSteps, [percent](double step) { return step > percent * (1 + kSameStep); });
    return (above == kSteps.end() ? kSteps.back() : *above) / 100;
}

double ZoomStepBelow(double zoom) {
    const double percent = zoom * 100;
    // Searched from the largest step downward, so the first match is the nearest step below.
    const auto below = std::ranges::find_if(kSteps.rbegin(), kSteps.rend(), [percent](double step) {
        return step < percent * (1 - kSameStep);
    });
    return (below == kSteps.rend() ? kSteps.front() : *below) / 100;
}

}  // namespace zarventa
