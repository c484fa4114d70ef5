/*
 * Computes WCAG relative luminance and contrast ratio. ReadableOn uses them to move a colour
 * towards black or white until it reaches a required contrast on a given background.
 */
#include "ui/access/contrast.h"

#include <algorithm>
#include <cmath>

namespace zarventa {
namespace {

// Turns an sRGB channel from 0 to 1 into linear light: a straight line below 0.04045, a 2.4 power
// curve above it.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Interpolates each 0–255 channel, so a share of 0 gives `from` and 1 gives `to`. The result is
// built from red, green and blue only, so it is fully opaque.
QColor Mixed(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableOn(const QColor& preferred, const QColor& background, double least) {
    if (ContrastRatio(preferred, background) >= least) {
        return preferred;
    }
    // Towards the end that lies farther from the background in luminance; black or
    // white alone reaches at least 4.58:1 on any colour.
    const QColor end = ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background)
                           ? QColor(Qt::white)
                           : QColor(Qt::black);
    // Tries mixes of 5 %, 10 % and so on up to 100 %, and returns the first that reaches `least`.
    for (int step = 1; step <= 20; ++step) {
        const QColor candidate = Mixed(preferred, end, step / 20.0);
        if (ContrastRatio(candidate, background) >= least) {
            return candidate;
        }
    }
    // Reached when no mix passes, which happens when `least` is above what the end colour itself
    // has on the background.
    return end;
}

}  // namespace zarventa
