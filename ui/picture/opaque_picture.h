#pragma once

// Painting the carrier. A carrier colour's fourth byte is 0, and ImageViewOf shows the
// carrier's own memory as a QImage of Format_RGBX8888, whose fourth byte Qt expects to
// be 255: painted into a window whose buffer has alpha, as every window on Wayland has,
// those pixels come out transparent, and the compositor shows white or black instead of
// the picture. (On X11 the buffer has no alpha and the byte goes unseen.) So what was
// painted is made opaque afterwards, without copying the picture.

#include <QPainter>
#include <QRectF>

#include "codec/carrier_image.h"

namespace zarventa {

// Draws the part `source` of the carrier's pixels into `target`, opaque.
void DrawCarrier(QPainter& painter, const QRectF& target, const CarrierImage& carrier,
                 const QRectF& source);

}  // namespace zarventa
