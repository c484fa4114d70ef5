#include "ui/picture/picture_canvas.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "files/qt_conversions.h"
#include "ui/picture/picture_document.h"

namespace zarventa {
namespace {

constexpr double kZoomStep = 1.25;
// One notch of an ordinary mouse wheel.
constexpr double kWheelNotch = 120;

int Floor(double value) {
    return static_cast<int>(std::floor(value));
}

}  // namespace

PictureCanvas::PictureCanvas(const PictureDocument& picture, QWidget* parent)
    : QAbstractScrollArea(parent), picture_(picture) {
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureCanvas::ZoomIn() {
    SetZoom(zoom_ * kZoomStep, QRectF(viewport()->rect()).center());
}

void PictureCanvas::ZoomOut() {
    SetZoom(zoom_ / kZoomStep, QRectF(viewport()->rect()).center());
}

void PictureCanvas::ActualSize() {
    SetZoom(1, QRectF(viewport()->rect()).center());
}

void PictureCanvas::FitToWindow() {
    fitting_ = true;
    zoom_ = FitZoom();
    UpdateScrollBars();
    viewport()->update();
    emit zoomChanged();
}

void PictureCanvas::SetMarkingChanges(bool marking) {
    marking_ = marking;
    viewport()->update();
}

double PictureCanvas::FitZoom() const {
    const CarrierImage& carrier = picture_.Carrier();
    if (carrier.Width() == 0 || carrier.Height() == 0) {
        return 1;
    }
    const QSize room = viewport()->size();
    return std::clamp(std::min(static_cast<double>(room.width()) / carrier.Width(),
                               static_cast<double>(room.height()) / carrier.Height()),
                      1e-4, kLargestZoom);
}

double PictureCanvas::SmallestZoom() const {
    return std::min(FitZoom(), 1.0);
}

void PictureCanvas::SetZoom(double zoom, QPointF anchor) {
    const QPoint origin = Origin();
    const QPointF pictureAnchor = (anchor - QPointF(origin)) / zoom_;
    fitting_ = false;
    zoom_ = std::clamp(zoom, SmallestZoom(), kLargestZoom);
    UpdateScrollBars();
    // Scroll so that the anchored picture point comes back under the anchor.
    const QPointF scaled = pictureAnchor * zoom_;
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(scaled.x() - anchor.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(scaled.y() - anchor.y())));
    viewport()->update();
    emit zoomChanged();
}

QSize PictureCanvas::ScaledSize() const {
    const CarrierImage& carrier = picture_.Carrier();
    return {static_cast<int>(std::ceil(carrier.Width() * zoom_)),
            static_cast<int>(std::ceil(carrier.Height() * zoom_))};
}

QPoint PictureCanvas::Origin() const {
    const QSize scaled = ScaledSize();
    const QSize room = viewport()->size();
    const int x = scaled.width() < room.width() ? (room.width() - scaled.width()) / 2
                                                : -horizontalScrollBar()->value();
    const int y = scaled.height() < room.height() ? (room.height() - scaled.height()) / 2
                                                  : -verticalScrollBar()->value();
    return {x, y};
}

QPoint PictureCanvas::ViewportPositionOf(int x, int y) const {
    return Origin() + QPoint(Floor(x * zoom_), Floor(y * zoom_));
}

void PictureCanvas::UpdateScrollBars() {
    const QSize scaled = ScaledSize();
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, scaled.width() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setSingleStep(std::max(1, room.width() / 20));
    verticalScrollBar()->setRange(0, std::max(0, scaled.height() - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setSingleStep(std::max(1, room.height() / 20));
}

void PictureCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (fitting_) {
        zoom_ = FitZoom();
        emit zoomChanged();
    }
    UpdateScrollBars();
}

void PictureCanvas::paintEvent(QPaintEvent* /*event*/) {
    const CarrierImage& carrier = picture_.Carrier();
    if (carrier.Width() == 0 || carrier.Height() == 0) {
        return;
    }
    // No copy of the picture is made, whatever its size.
    const QImage pixels = ImageViewOf(carrier);
    const QPoint origin = Origin();
    const QSize room = viewport()->size();
    // The picture pixels that reach into the viewport.
    const int left = std::max(0, Floor(-origin.x() / zoom_));
    const int top = std::max(0, Floor(-origin.y() / zoom_));
    const int right = std::min(carrier.Width(), Floor((room.width() - origin.x()) / zoom_) + 1);
    const int bottom = std::min(carrier.Height(), Floor((room.height() - origin.y()) / zoom_) + 1);
    if (left >= right || top >= bottom) {
        return;
    }
    QPainter painter(viewport());
    // Smoothed when reduced; sharp squares when enlarged, so each pixel can be seen.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 1);
    const QRectF target(origin.x() + left * zoom_, origin.y() + top * zoom_, (right - left) * zoom_,
                        (bottom - top) * zoom_);
    painter.drawImage(target, pixels, QRectF(left, top, right - left, bottom - top));
    if (marking_) {
        PaintMarks(painter);
    }
}

// The marks are drawn in screen space, into an overlay the size of the viewport: a
// changed pixel covers the screen pixels of its cell, and at least the one where its
// corner falls, so none disappears when the picture is reduced.
void PictureCanvas::PaintMarks(QPainter& painter) const {
    const QSize room = viewport()->size();
    QImage overlay(room, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    const QPoint origin = Origin();
    bool any = false;
    picture_.Changes().ForEachChangedPixel(picture_.Carrier(), [&](std::int32_t x, std::int32_t y) {
        const int left = origin.x() + Floor(x * zoom_);
        const int top = origin.y() + Floor(y * zoom_);
        const int right = std::max(left + 1, origin.x() + Floor((x + 1) * zoom_));
        const int bottom = std::max(top + 1, origin.y() + Floor((y + 1) * zoom_));
        const int fromX = std::max(left, 0);
        const int toX = std::min(right, room.width());
        if (fromX >= toX) {
            return;
        }
        for (int row = std::max(top, 0); row < std::min(bottom, room.height()); ++row) {
            auto* line = reinterpret_cast<QRgb*>(overlay.scanLine(row));
            std::fill(line + fromX, line + toX, kMarkColour);
            any = true;
        }
    });
    if (any) {
        painter.resetTransform();
        painter.drawImage(0, 0, overlay);
    }
}

void PictureCanvas::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / kWheelNotch;
    if (notches != 0) {
        SetZoom(zoom_ * std::pow(kZoomStep, notches), event->position());
    }
    event->accept();
}

void PictureCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    dragFrom_ = event->position().toPoint();
    scrollAtDragStart_ = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void PictureCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->position().toPoint() - dragFrom_;
    horizontalScrollBar()->setValue(scrollAtDragStart_.x() - moved.x());
    verticalScrollBar()->setValue(scrollAtDragStart_.y() - moved.y());
}

void PictureCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        viewport()->setCursor(Qt::OpenHandCursor);
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void PictureCanvas::scrollContentsBy(int /*dx*/, int /*dy*/) {
    viewport()->update();
}

}  // namespace zarventa
