#include "ui/picture/picture_view.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <bit>
#include <utility>

#include "ui/access/focus_frame.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

// A carrier pixel 0x00BBGGRR lies in memory as R, G, B, 0 on a little-endian machine,
// which is Qt's RGBX8888: the view paints straight from the carrier's memory.
static_assert(std::endian::native == std::endian::little);

Colour ColourOf(const QColor& colour) {
    return zarventa::ColourOf(static_cast<std::uint8_t>(colour.red()),
                              static_cast<std::uint8_t>(colour.green()),
                              static_cast<std::uint8_t>(colour.blue()));
}

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    image_ = CarrierImage(kDesignedSize.width(), kDesignedSize.height(),
                          ColourOf(palette().color(QPalette::Window)));
    resize(kDesignedSize);
}

void PictureView::Load(CarrierImage image) {
    image_ = std::move(image);
    changes_.Reset();
    resize(image_.Width(), image_.Height());
    update();
    emit pictureReplaced();
}

void PictureView::ForgetChanges() {
    changes_.Reset();
    emit pictureUpdated(true);
}

void PictureView::RevertChanges() {
    changes_.Revert(image_);
    update();
    emit pictureUpdated(true);
}

void PictureView::Refresh(bool settled) {
    update();
    emit pictureUpdated(settled);
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
    QWidget::mouseDoubleClickEvent(event);
}

void PictureView::paintEvent(QPaintEvent* event) {
    if (image_.Width() == 0 || image_.Height() == 0) {
        return;
    }
    const QImage view(reinterpret_cast<const uchar*>(image_.Pixels().data()), image_.Width(),
                      image_.Height(), static_cast<qsizetype>(image_.Width()) * 4,
                      QImage::Format_RGBX8888);
    QPainter painter(this);
    painter.drawImage(event->rect(), view, event->rect());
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
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        QApplication::beep();
        QToolTip::showText(
            mapToGlobal(QPoint(0, 0)),
            u"The picture takes no typing.  Tab moves to the keyword box; Enter shows the picture "
            u"in a window of its own."_s,
            this);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zarventa
