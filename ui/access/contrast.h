#pragma once

// Contrast between two colours as WCAG 2 measures it, and colours that keep enough of
// it on any background, light palette or dark.

#include <QColor>

namespace zarventa {

// WCAG's non-text contrast: marks and other graphics need at least 3:1.
inline constexpr double kLeastGraphicContrast = 3.0;

// Relative luminance, 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour);
// From 1 (equal luminance) to 21 (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// `preferred` when it has `least` contrast with `background`; else `preferred` mixed
// towards white on a dark background or towards black on a light one, as little as
// reaches `least`.
QColor ReadableOn(const QColor& preferred, const QColor& background,
                  double least = kLeastGraphicContrast);

}  // namespace zarventa
