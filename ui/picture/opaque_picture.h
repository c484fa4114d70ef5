#pragma once

// The carrier's pixels for painting. A carrier colour's fourth byte is 0, while a QImage
// of Format_RGBX8888 (ImageViewOf's view) must hold 255 there: painted straight into a
// window whose buffer has alpha, as every window on Wayland has, those pixels come out
// transparent, and the compositor shows white or black instead of the picture. (On X11
// the buffer has no alpha and the byte goes unseen.) So a part of the picture is painted
// from an opaque copy.

#include <QImage>
#include <QRect>

#include "codec/carrier_image.h"

namespace zarventa {

// The carrier's pixels inside `area` (clipped to the picture) as an opaque 32-bit image;
// null when nothing of the picture lies inside.
QImage OpaquePart(const CarrierImage& carrier, const QRect& area);

}  // namespace zarventa
