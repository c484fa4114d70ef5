/*
 * Copies colours between a QImage and a carrier pixel by pixel, keeping 8-bit red, green and blue
 * and dropping alpha; an image that is not already RGB32 or ARGB32 is converted to ARGB32 first.
 */
#include "files/carrier_qimage.h"

#include <cstddef>

namespace zarventa {
namespace {

// Expects a 32-bit image with the carrier's width and height, and reads one QRgb per pixel from
// each scan line.
void CopyRgb32Rows(const QImage& image, CarrierImage& carrier) {
    const auto width = static_cast<std::size_t>(image.width());
    for (int y = 0; y < image.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        Colour* target = carrier.Row(y).data();
        for (std::size_t x = 0; x < width; ++x) {
            const QRgb pixel = source[x];
            target[x] = ColourOf(static_cast<std::uint8_t>(qRed(pixel)),
                                 static_cast<std::uint8_t>(qGreen(pixel)),
                                 static_cast<std::uint8_t>(qBlue(pixel)));
        }
    }
}

}  // namespace

std::optional<CarrierImage> CarrierFromImage(const QImage& image) {
    if (image.isNull() || !CarrierImage::SizeFits(image.width(), image.height())) {
        return std::nullopt;
    }
    CarrierImage carrier(image.width(), image.height());
    // Every other format becomes non-premultiplied 32-bit first, which keeps the colour
    // of transparent pixels.
    const bool direct =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    // Non-premultiplied ARGB32 keeps a transparent pixel's colour: 0x00FF0000 still gives red 255,
    // green 0, blue 0.
    CopyRgb32Rows(direct ? image : image.convertToFormat(QImage::Format_ARGB32), carrier);
    return carrier;
}

QImage ImageFromCarrier(const CarrierImage& carrier) {
    QImage image(carrier.Width(), carrier.Height(), QImage::Format_RGB32);
    // A null image, such as one that could not be allocated, is returned as it is.
    if (image.isNull()) {
        return image;
    }
    const auto width = static_cast<std::size_t>(carrier.Width());
    for (int y = 0; y < carrier.Height(); ++y) {
        const Colour* source = carrier.Row(y).data();
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (std::size_t x = 0; x < width; ++x) {
            // qRgb sets alpha to 255, so every pixel comes out opaque.
            target[x] = qRgb(RedOf(source[x]), GreenOf(source[x]), BlueOf(source[x]));
        }
    }
    return image;
}

}  // namespace zarventa
