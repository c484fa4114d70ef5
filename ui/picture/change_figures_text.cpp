#include "ui/picture/change_figures_text.h"

namespace zarventa {

using namespace Qt::StringLiterals;

QString ChangeFiguresText(const ChangeFigures& figures, const QLocale& locale) {
    if (figures.changedPixels == 0) {
        return u"no changes"_s;
    }
    const QString pixels = figures.changedPixels == 1
                               ? u"1 pixel changed"_s
                               : u"%1 pixels changed"_s.arg(locale.toString(
                                     static_cast<qulonglong>(figures.changedPixels)));
    return u"%1, largest channel change %2, PSNR %3 dB"_s.arg(
        pixels, locale.toString(figures.largestChannelChange),
        locale.toString(figures.psnr, 'f', 2));
}

}  // namespace zarventa
