#pragma once

// Other programs' bitmap readers and writers, for comparing our pixels with theirs:
// ImageMagick's convert and Python's Pillow, both from Debian's packages.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "codec/carrier_image.h"

namespace zarventa::test_support {

// Runs `convert` with the arguments; true when it succeeds. The reason lands in `why`.
bool RunImageMagick(const QStringList& arguments, QString* why = nullptr);

// The picture as ImageMagick and as Pillow decode it, 8 bits per channel, alpha dropped
// without touching the colours. Nothing when the decoder fails; the reason is in `why`.
std::optional<CarrierImage> DecodeWithImageMagick(const QString& path, QString* why = nullptr);
std::optional<CarrierImage> DecodeWithPillow(const QString& path, QString* why = nullptr);

// A binary PPM (P6, maxval 255) as a carrier.
std::optional<CarrierImage> CarrierFromPpm(const QByteArray& ppm);
// The carrier as a binary PPM, for handing pictures to other programs.
QByteArray PpmFromCarrier(const CarrierImage& carrier);

}  // namespace zarventa::test_support
