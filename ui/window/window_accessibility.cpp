#include "ui/window/window_accessibility.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "ui/access/accessible_texts.h"
#include "ui/picture/picture_document.h"
#include "ui/picture/picture_view.h"
#include "ui/window/pixel_counter_tip.h"

namespace zarventa {

using namespace Qt::StringLiterals;

void MakeWindowAccessible(const AccessibleWindowParts& parts) {
    parts.keywordLabel.setBuddy(&parts.keywordBox);
    parts.messageLabel.setBuddy(&parts.messageBox);
    parts.messageBox.verticalScrollBar()->setAccessibleName(u"Message, scroll up and down"_s);
    parts.messageBox.horizontalScrollBar()->setAccessibleName(u"Message, scroll sideways"_s);

    const QLabel* length = &parts.lengthCounter;
    GiveAccessibleTexts(
        parts.lengthCounter,
        {QAccessible::StaticText, [length] { return u"Message length: "_s + length->text(); },
         [length] { return OneLine(length->toolTip()); }});

    const QLabel* pixels = &parts.pixelCounter;
    const PictureDocument* picture = &parts.picture;
    const auto pictureFacts = [picture, file = parts.pictureFile] {
        return OneLine(PixelCounterToolTip(picture->Carrier(), file()));
    };
    GiveAccessibleTexts(
        parts.pixelCounter,
        {QAccessible::StaticText,
         [pixels] { return u"Pixels in the picture: "_s + pixels->text(); }, pictureFacts});
    GiveAccessibleTexts(
        parts.pictureView,
        {QAccessible::Graphic, [] { return u"Picture"_s; },
         [pictureFacts] { return pictureFacts() + u"  Enter shows it in the picture window."_s; }});
}

}  // namespace zarventa
