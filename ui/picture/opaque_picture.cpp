#include "ui/picture/opaque_picture.h"

namespace zarventa {

QImage OpaquePart(const CarrierImage& carrier, const QRect& area) {
    const QRect part = area & QRect(0, 0, carrier.Width(), carrier.Height());
    if (part.isEmpty()) {
        return {};
    }
    QImage image(part.size(), QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    for (int y = 0; y < part.height(); ++y) {
        const Colour* source = carrier.Row(part.top() + y).data() + part.left();
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            target[x] = qRgb(RedOf(source[x]), GreenOf(source[x]), BlueOf(source[x]));
        }
    }
    return image;
}

}  // namespace zarventa
