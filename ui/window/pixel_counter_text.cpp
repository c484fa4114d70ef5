#include "ui/window/pixel_counter_text.h"

#include <QFontMetrics>
#include <QLocale>

#include "translation/translate.h"

namespace zarventa {
namespace {

constexpr std::uint64_t kLargestSevenDigits = 9'999'999;

QString Digits(std::uint64_t pixels) {
    return QString::number(pixels);
}

// Grouped as the user's locale writes numbers ("1.234.567", "1 234 567") where the window
// speaks the user's language; in English, and where the groups do not fit, plain digits.
QString ShownDigits(std::uint64_t pixels, const QFontMetrics& metrics, int width) {
    if (CatalogueLanguage().empty()) {
        return Digits(pixels);
    }
    const QString grouped = QLocale().toString(static_cast<qulonglong>(pixels));
    return metrics.horizontalAdvance(grouped) <= width ? grouped : Digits(pixels);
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
    return PixelCountShortened(pixels, metrics, width) ? ShortPixelCount(pixels)
                                                       : ShownDigits(pixels, metrics, width);
}

}  // namespace zarventa
