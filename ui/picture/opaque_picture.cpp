#include "ui/picture/opaque_picture.h"

#include "files/qt_conversions.h"

namespace zarventa {

void DrawCarrier(QPainter& painter, const QRectF& target, const CarrierImage& carrier,
                 const QRectF& source) {
    painter.drawImage(target, ImageViewOf(carrier), source);
    // Black behind what was drawn: a pixel that came out transparent keeps its colour and
    // becomes opaque; one that is opaque already stays as it is.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    painter.fillRect(target, Qt::black);
    painter.restore();
}

}  // namespace zarventa
