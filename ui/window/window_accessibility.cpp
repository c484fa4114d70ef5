/*
 * Ties the keyword and message labels to their boxes, names the message box's scroll bars, and
 * gives the two counters and the picture view accessible names and descriptions computed by
 * lambdas. Each lambda reads the widget or the picture document at the moment a screen reader
 * asks, so the texts follow later changes without being set again.
 */
#include "ui/window/window_accessibility.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "platform/translated_text.h"
#include "ui/access/accessible_texts.h"
#include "ui/picture/picture_document.h"
#include "ui/picture/picture_view.h"
#include "ui/window/pixel_counter_tip.h"

namespace zarventa {

using namespace Qt::StringLiterals;

void MakeWindowAccessible(const AccessibleWindowParts& parts) {
    parts.keywordLabel.setBuddy(&parts.keywordBox);
    parts.messageLabel.setBuddy(&parts.messageBox);
    parts.messageBox.verticalScrollBar()->setAccessibleName(TrQ(u"Message, scroll up and down"));
    parts.messageBox.horizontalScrollBar()->setAccessibleName(TrQ(u"Message, scroll sideways"));

    // The lambdas hold pointers to the parts, not copies, so these widgets and the document must
    // live as long as the texts can be asked for.
    const QLabel* length = &parts.lengthCounter;
    GiveAccessibleTexts(parts.lengthCounter,
                        {QAccessible::StaticText,
                         [length] { return TrQ(u"Message length: %1").arg(length->text()); },
                         [length] { return OneLine(length->toolTip()); }});

    const QLabel* pixels = &parts.pixelCounter;
    const PictureDocument* picture = &parts.picture;
    // pictureFile is copied into the lambda, so the parts struct need not outlive this call; the
    // tooltip text is flattened to one line.
    const auto pictureFacts = [picture, file = parts.pictureFile] {
        return OneLine(PixelCounterToolTip(picture->Carrier(), file()));
    };
    GiveAccessibleTexts(
        parts.pixelCounter,
        {QAccessible::StaticText,
         [pixels] { return TrQ(u"Pixels in the picture: %1").arg(pixels->text()); }, pictureFacts});
    GiveAccessibleTexts(parts.pictureView,
                        {QAccessible::Graphic, [] { return TrQ(u"Picture"); },
                         [pictureFacts] {
                             // The view describes the same facts as the pixel counter, and adds
                             // how to open the picture window.
                             return pictureFacts() +
                                    TrQ(u"  Enter shows it in the picture window.");
                         }});
}

}  // namespace zarventa
