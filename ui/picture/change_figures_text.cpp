/*
 * Writes a ChangeFigures record as one translated line, its numbers formatted by the given locale.
 */
#include "ui/picture/change_figures_text.h"

#include "platform/translated_text.h"

namespace zarventa {

using namespace Qt::StringLiterals;

QString ChangeFiguresText(const ChangeFigures& figures, const QLocale& locale) {
    // Zero changed pixels gives the short text, so the infinite PSNR that Figures reports then is
    // never formatted.
    if (figures.changedPixels == 0) {
        return TrQ(u"no changes");
    }
    const QString pixels =
        TrQN("%1 pixel changed", "%1 pixels changed", figures.changedPixels)
            .arg(locale.toString(static_cast<qulonglong>(figures.changedPixels)));
    return TrQ(u"%1, largest channel change %2, PSNR %3 dB")
        .arg(pixels, locale.toString(figures.largestChannelChange),
             locale.toString(figures.psnr, 'f', 2));
}

}  // namespace zarventa
