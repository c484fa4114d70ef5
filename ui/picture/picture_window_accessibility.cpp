#include "ui/picture/picture_window_accessibility.h"

#include <QLabel>
#include <QLocale>
#include <QScrollBar>

#include "ui/access/accessible_texts.h"
#include "ui/picture/picture_canvas.h"
#include "ui/picture/picture_document.h"

namespace zarventa {

using namespace Qt::StringLiterals;

void MakePictureWindowAccessible(PictureCanvas& canvas, const QLabel& figures,
                                 const PictureDocument& picture) {
    canvas.horizontalScrollBar()->setAccessibleName(u"Picture, scroll sideways"_s);
    canvas.verticalScrollBar()->setAccessibleName(u"Picture, scroll up and down"_s);
    const PictureCanvas* shown = &canvas;
    const QLabel* figureLine = &figures;
    const PictureDocument* document = &picture;
    GiveAccessibleTexts(
        canvas, {QAccessible::Graphic, [] { return u"Picture"_s; },
                 [shown, figureLine, document] {
                     const CarrierImage& carrier = document->Carrier();
                     const QLocale locale;
                     return u"%1 \u00D7 %2 pixels at %3 %; changes: %4.  Control plus and "
                            u"Control minus zoom, Control 0 shows 100 %, Escape closes."_s.arg(
                                locale.toString(carrier.Width()), locale.toString(carrier.Height()),
                                locale.toString(shown->Zoom() * 100, 'g', 4),
                                OneLine(figureLine->text()));
                 }});
}

}  // namespace zarventa
