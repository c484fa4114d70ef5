#pragma once

// PNG files that keep every pixel exactly: 8 bits per channel, RGB without alpha, and no
// chunk that changes how a reader turns the samples into colours (no gamma, no colour
// profile). Every PNG is decoded again and compared with the carrier before it counts
// as written.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "codec/carrier_image.h"
#include "files/file_result.h"
#include "files/picture_file.h"

namespace zarventa {

// The carrier as such a PNG, checked by decoding it again, or why it cannot be made.
FileResult<QByteArray> EncodePng(const CarrierImage& carrier);

// Whether `png` decodes to exactly the carrier's pixels.
bool PngHoldsCarrier(const QByteArray& png, const CarrierImage& carrier);

// Writes the PNG to an open device, without the atomic replace.
FileOutcome SavePngTo(const CarrierImage& carrier, QIODevice& device);

// Writes the PNG through QSaveFile and reads the written file back before it replaces
// the file at `path`: on any failure or difference the earlier file stays as it was.
// `wrap` is the seam of SaveBitmap's, for tests.
FileOutcome SavePng(const CarrierImage& carrier, const QString& path,
                    const SaveDeviceWrapper& wrap = {});

}  // namespace zarventa
