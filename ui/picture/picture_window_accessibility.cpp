#include "ui/picture/picture_window_accessibility.h"

#include <QLabel>
#include <QLocale>
#include <QScrollBar>

#include "ui/access/accessible_texts.h"
#include "ui/picture/picture_canvas.h"
#include "ui/picture/picture_view.h"

namespace zarventa {

using namespace Qt::StringLiterals;

void MakePictureWindowAccessible(PictureCanvas& canvas, const QLabel& figures,
                                 const PictureView& view) {
    canvas.horizontalScrollBar()->setAccessibleName(u"Picture, scroll sideways"_s);
    canvas.verticalScrollBar()->setAccessibleName(u"Picture, scroll up and down"_s);
    const PictureCanvas* shown = &canvas;
    const QLabel* figureLine = &figures;
    const PictureView* picture = &view;
    GiveAccessibleTexts(
        canvas, {QAccessible::Graphic, [] { return u"Picture"_s; },
                 [shown, figureLine, picture] {
                     const CarrierImage& image = picture->Image();
                     const QLocale locale;
                     return u"%1 \u00D7 %2 pixels at %3 %; changes: %4.  Control plus and "
                            u"Control minus zoom, Control 0 shows 100 %, Escape closes."_s.arg(
                                locale.toString(image.Width()), locale.toString(image.Height()),
                                locale.toString(shown->Zoom() * 100, 'g', 4),
                                OneLine(figureLine->text()));
                 }});
}

}  // namespace zarventa
