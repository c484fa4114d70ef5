/*
 * Names the picture window's scroll bars and the canvas for a screen reader. The canvas's
 * description is built again each time it is asked for, from the document's carrier size, the
 * canvas zoom and the figures label's current text.
 */
#include "ui/picture/picture_window_accessibility.h"

#include <QLabel>
#include <QLocale>
#include <QScrollBar>

#include "platform/translated_text.h"
#include "ui/access/accessible_texts.h"
#include "ui/picture/picture_canvas.h"
#include "ui/picture/picture_document.h"

namespace zarventa {

using namespace Qt::StringLiterals;

void MakePictureWindowAccessible(PictureCanvas& canvas, const QLabel& figures,
                                 const PictureDocument& picture) {
    canvas.horizontalScrollBar()->setAccessibleName(TrQ(u"Picture, scroll sideways"));
    canvas.verticalScrollBar()->setAccessibleName(TrQ(u"Picture, scroll up and down"));
    // Pointers are captured so that the description reads the live canvas, label and document on
    // every call, and all three must outlive the canvas's accessible texts.
    const PictureCanvas* shown = &canvas;
    const QLabel* figureLine = &figures;
    const PictureDocument* document = &picture;
    GiveAccessibleTexts(
        canvas, {QAccessible::Graphic, [] { return TrQ(u"Picture"); },
                 [shown, figureLine, document] {
                     const CarrierImage& carrier = document->Carrier();
                     // A default QLocale formats the numbers for the user's locale; a zoom of 1.5
                     // is shown as 150 with at most four significant digits.
                     const QLocale locale;
                     return TrQ(u"%1 \u00D7 %2 pixels at %3 %; changes: %4.  Control plus and "
                                "Control minus zoom, Control 0 shows 100 %, Escape closes.")
                         .arg(locale.toString(carrier.Width()), locale.toString(carrier.Height()),
                              locale.toString(shown->Zoom() * 100, 'g', 4),
                              OneLine(figureLine->text()));
                 }});
}

}  // namespace zarventa
