#pragma once

// Between Qt's images and the carrier: exact 8-bit red, green and blue, alpha ignored.

#include <QImage>
#include <optional>

#include "codec/carrier_image.h"

namespace zarventa {

// The largest picture that a carrier may be, as 32-bit pixels, in MiB: the allocation
// limit for Qt's image readers.
inline constexpr int kReaderAllocationLimitMiB = static_cast<int>(CarrierImage::kMaxBytes >> 20);

// The image's colours as a carrier. Formats with more than 8 bits per channel are
// rounded to 8 bits; a transparent pixel keeps the colour it has in the image. Nothing
// when the image is null or larger than a carrier may be.
std::optional<CarrierImage> CarrierFromImage(const QImage& image);

// The carrier as an opaque 32-bit image, for showing it or handing it to Qt's writers.
QImage ImageFromCarrier(const CarrierImage& carrier);

}  // namespace zarventa
