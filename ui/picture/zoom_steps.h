#pragma once

// The zooms that the picture window steps through: round percentages, so that the title
// reads 50 %, 67 %, 100 %, 150 %, and the picture is never left at an odd scale by a
// few steps from a fitted one.

namespace zarventa {

// The next step above `zoom` (1 is 100 %), or the largest step.
double ZoomStepAbove(double zoom);
// The next step below `zoom`, or the smallest step.
double ZoomStepBelow(double zoom);

}  // namespace zarventa
