#include "ui/window/pixel_counter_text.h"

#include <QFontMetrics>
#include <QLocale>

namespace zarventa {
namespace {

constexpr std::uint64_t kLargestSevenDigits = 9'999'999;

QString Digits(std::uint64_t pixels) {
    return QString::number(pixels);
}

}  // namespace

QString ShortPixelCount(std::uint64_t pixels) {
    const double millions = static_cast<double>(pixels) / 1e6;
    // One decimal while it still fits the label; rounding may reach 100.0.
    const int decimals = millions < 99.95 ? 1 : 0;
    return QLocale().toString(millions, 'f', decimals) + QStringLiteral(" M");
}

bool PixelCountShortened(std::uint64_t pixels, const QFontMetrics& metrics, int width) {
    return pixels > kLargestSevenDigits && metrics.horizontalAdvance(Digits(pixels)) > width;
}

QString PixelCounterText(std::uint64_t pixels, const QFontMetrics& metrics, int width) {
    return PixelCountShortened(pixels, metrics, width) ? ShortPixelCount(pixels) : Digits(pixels);
}

}  // namespace zarventa
