/*
 * Shows the document's carrier in a widget sized to it, repainting only the damaged rectangle. It
 * follows the document's signals, and a left double-click or Enter emits doubleClicked. A
 * printable key beeps and shows a tooltip. BlankCarrier builds the picture shown before any is
 * opened.
 */
#include "ui/picture/picture_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "files/qt_conversions.h"
#include "platform/translated_text.h"
#include "ui/access/focus_frame.h"
#include "ui/picture/opaque_picture.h"
#include "ui/picture/picture_document.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

// Only red, green and blue are taken; the QColor's alpha is dropped.
Colour ColourOf(const QColor& colour) {
    return zarventa::ColourOf(static_cast<std::uint8_t>(colour.red()),
                              static_cast<std::uint8_t>(colour.green()),
                              static_cast<std::uint8_t>(colour.blue()));
}

}  // namespace

CarrierImage PictureView::BlankCarrier(const QPalette& palette) {
    return {kDesignedSize.width(), kDesignedSize.height(),
            ColourOf(palette.color(QPalette::Window))};
}

PictureView::PictureView(const PictureDocument& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // Sized at construction and again on each pictureReplaced, since another picture may have
    // other dimensions.
    TakePictureSize();
    connect(&picture, &PictureDocument::pictureReplaced, this, [this] {
        TakePictureSize();
        update();
    });
    // Updated pixels keep the picture's size, so a repaint is enough.
    connect(&picture, &PictureDocument::pictureUpdated, this, [this] { update(); });
}

void PictureView::TakePictureSize() {
    resize(picture_.Carrier().Width(), picture_.Carrier().Height());
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
    QWidget::mouseDoubleClickEvent(event);
}

void PictureView::paintEvent(QPaintEvent* event) {
    const CarrierImage& carrier = picture_.Carrier();
    if (carrier.Width() == 0 || carrier.Height() == 0) {
        return;
    }
    QPainter painter(this);
    // The damaged rectangle serves as both target and source, because one widget pixel stands for
    // one picture pixel, so only that part is drawn.
    DrawCarrier(painter, event->rect(), carrier, event->rect());
    if (hasFocus()) {
        PaintFocusFrame(painter, rect(), palette());
    }
}

void PictureView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit doubleClicked();
            return;
        default:
            break;
    }
    // Only text whose first character is printable counts as typing; other keys, such as Tab or
    // arrows, go on to QWidget.
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        QApplication::beep();
        QToolTip::showText(mapToGlobal(QPoint(0, 0)),
                           TrQ(u"The picture takes no typing.  Tab moves to the keyword box; Enter "
                               "shows the picture "
                               "in a window of its own."),
                           this);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zarventa
