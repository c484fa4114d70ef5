#include "ui/picture/picture_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

#include "files/qt_conversions.h"

namespace zarventa {
namespace {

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
    QPainter painter(this);
    painter.drawImage(event->rect(), ImageViewOf(image_), event->rect());
}

}  // namespace zarventa
