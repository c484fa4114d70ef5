#include "ui/picture/picture_canvas.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "files/qt_conversions.h"
#include "ui/access/contrast.h"
#include "ui/access/focus_frame.h"
#include "ui/picture/opaque_picture.h"
#include "ui/picture/picture_document.h"
#include "ui/picture/zoom_steps.h"

namespace zarventa {
namespace {

// One notch of an ordinary mouse wheel.
constexpr int kWheelNotch = 120;
// A mark's core covers its pixel's cell and at least this many screen pixels across,
// and a ring of one screen pixel around it sets it off from any picture.
constexpr int kSmallestMarkCore = 3;
constexpr int kMarkRing = 1;
// Room around the viewport for the focus frame.
constexpr int kFocusMargin = 3;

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
    setViewportMargins(kFocusMargin, kFocusMargin, kFocusMargin, kFocusMargin);
}

void PictureCanvas::ZoomIn() {
    SetZoom(ZoomStepAbove(zoom_), QRectF(viewport()->rect()).center());
}

void PictureCanvas::ZoomOut() {
    SetZoom(ZoomStepBelow(zoom_), QRectF(viewport()->rect()).center());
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
    // The zoom counts device pixels: the viewport's room in them.
    const QSizeF room = QSizeF(viewport()->size()) * devicePixelRatioF();
    return std::clamp(std::min(room.width() / carrier.Width(), room.height() / carrier.Height()),
                      1e-4, kLargestZoom);
}

double PictureCanvas::SmallestZoom() const {
    return std::min(FitZoom(), 1.0);
}

void PictureCanvas::SetZoom(double zoom, QPointF anchor) {
    const QPoint origin = Origin();
    const QPointF pictureAnchor = (anchor - QPointF(origin)) / Scale();
    fitting_ = false;
    zoom_ = std::clamp(zoom, SmallestZoom(), kLargestZoom);
    UpdateScrollBars();
    // Scroll so that the anchored picture point comes back under the anchor.
    const QPointF scaled = pictureAnchor * Scale();
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(scaled.x() - anchor.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(scaled.y() - anchor.y())));
    viewport()->update();
    emit zoomChanged();
}

double PictureCanvas::Scale() const {
    return zoom_ / devicePixelRatioF();
}

QSize PictureCanvas::ScaledSize() const {
    const CarrierImage& carrier = picture_.Carrier();
    return {static_cast<int>(std::ceil(carrier.Width() * Scale())),
            static_cast<int>(std::ceil(carrier.Height() * Scale()))};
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
    return Origin() + QPoint(Floor(x * Scale()), Floor(y * Scale()));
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
    const QPoint origin = Origin();
    const QSize room = viewport()->size();
    const double scale = Scale();
    // The picture pixels that reach into the viewport.
    const int left = std::max(0, Floor(-origin.x() / scale));
    const int top = std::max(0, Floor(-origin.y() / scale));
    const int right = std::min(carrier.Width(), Floor((room.width() - origin.x()) / scale) + 1);
    const int bottom = std::min(carrier.Height(), Floor((room.height() - origin.y()) / scale) + 1);
    if (left >= right || top >= bottom) {
        return;
    }
    QPainter painter(viewport());
    // Smoothed when reduced; sharp squares when enlarged, so each pixel can be seen.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 1);
    const QRectF target(origin.x() + left * scale, origin.y() + top * scale, (right - left) * scale,
                        (bottom - top) * scale);
    // No copy of the picture is made, whatever its size.
    DrawCarrier(painter, target, carrier, QRectF(left, top, right - left, bottom - top));
    if (marking_) {
        PaintMarks(painter);
    }
}

bool PictureCanvas::event(QEvent* event) {
    const bool handled = QAbstractScrollArea::event(event);
    // The focus frame goes around the viewport, in the margin kept for it, so that it
    // covers neither the picture nor a mark.
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        PaintFocusFrame(painter,
                        viewport()->geometry().adjusted(-kFocusMargin, -kFocusMargin, kFocusMargin,
                                                        kFocusMargin),
                        palette());
    }
    return handled;
}

// The marks are drawn in device pixels, into an overlay the size of the viewport: a
// changed pixel's core covers the screen pixels of its cell and at least a few, so none
// disappears when the picture is reduced. Its ring, black or white, whichever stands out
// more from the pixel, keeps it apart from any picture; the rings go first, so that no
// ring covers a neighbour's core.
void PictureCanvas::PaintMarks(QPainter& painter) const {
    const double ratio = devicePixelRatioF();
    const QSize room = (QSizeF(viewport()->size()) * ratio).toSize();
    QImage overlay(room, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    const QPointF origin = QPointF(Origin()) * ratio;
    const int smallest = static_cast<int>(std::ceil(kSmallestMarkCore * ratio));
    const int ring = std::max(1, static_cast<int>(std::lround(kMarkRing * ratio)));
    const CarrierImage& carrier = picture_.Carrier();
    const auto core = [&](std::int32_t x, std::int32_t y) {
        int left = Floor(origin.x() + x * zoom_);
        int top = Floor(origin.y() + y * zoom_);
        int right = std::max(left + 1, Floor(origin.x() + (x + 1) * zoom_));
        int bottom = std::max(top + 1, Floor(origin.y() + (y + 1) * zoom_));
        if (right - left < smallest) {
            left -= (smallest - (right - left)) / 2;
            right = left + smallest;
        }
        if (bottom - top < smallest) {
            top -= (smallest - (bottom - top)) / 2;
            bottom = top + smallest;
        }
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    };
    const QRect inside(QPoint(0, 0), room);
    // A mark's core grown around a pixel at the edge of the view would be cut there: it
    // moves inward, whole and still on its pixel, as long as the pixel itself can be seen.
    // (Its ring may then reach past the view's edge.)
    const auto placed = [&](std::int32_t x, std::int32_t y) {
        const QRect area = core(x, y);
        const QPoint centre(Floor(origin.x() + (x + 0.5) * zoom_),
                            Floor(origin.y() + (y + 0.5) * zoom_));
        if (!inside.contains(centre)) {
            return area;
        }
        const int dx = area.left() < 0                ? -area.left()
                       : area.right() >= room.width() ? room.width() - 1 - area.right()
                                                      : 0;
        const int dy = area.top() < 0                   ? -area.top()
                       : area.bottom() >= room.height() ? room.height() - 1 - area.bottom()
                                                        : 0;
        return area.translated(dx, dy);
    };
    bool any = false;
    const auto fill = [&](const QRect& area, QRgb colour) {
        const QRect clipped = area & inside;
        for (int row = clipped.top(); row <= clipped.bottom(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(overlay.scanLine(row));
            std::fill(line + clipped.left(), line + clipped.right() + 1, colour);
            any = true;
        }
    };
    const QColor mark = QColor::fromRgb(kMarkColour);
    picture_.Changes().ForEachChangedPixel(carrier, [&](std::int32_t x, std::int32_t y) {
        const Colour pixel = carrier.ColourAt(x, y);
        const QColor under(RedOf(pixel), GreenOf(pixel), BlueOf(pixel));
        const QColor ringColour = ContrastRatio(Qt::black, under) >= ContrastRatio(Qt::white, under)
                                      ? QColor(Qt::black)
                                      : QColor(Qt::white);
        fill(placed(x, y).adjusted(-ring, -ring, ring, ring), ringColour.rgba());
    });
    picture_.Changes().ForEachChangedPixel(
        carrier, [&](std::int32_t x, std::int32_t y) { fill(placed(x, y), mark.rgba()); });
    if (any) {
        overlay.setDevicePixelRatio(ratio);
        painter.resetTransform();
        painter.drawImage(0, 0, overlay);
    }
}

void PictureCanvas::wheelEvent(QWheelEvent* event) {
    // A fine wheel or a touchpad sends parts of a notch: they add up to whole steps.
    wheelAngle_ += event->angleDelta().y();
    for (; wheelAngle_ >= kWheelNotch; wheelAngle_ -= kWheelNotch) {
        SetZoom(ZoomStepAbove(zoom_), event->position());
    }
    for (; wheelAngle_ <= -kWheelNotch; wheelAngle_ += kWheelNotch) {
        SetZoom(ZoomStepBelow(zoom_), event->position());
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
