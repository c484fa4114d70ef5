#pragma once

// The carrier's pixels as a QImage without a copy, for the window, its tests and its
// benchmarks. Whole pictures copied to or from a QImage are in carrier_qimage.h; text as
// a QString in platform/qt_text.h.

#include <QImage>
#include <bit>

#include "codec/carrier_image.h"

namespace zarventa {

// A carrier pixel 0x00BBGGRR lies in memory as R, G, B, 0 on a little-endian machine,
// which is Qt's RGBX8888.
static_assert(std::endian::native == std::endian::little);

// The carrier's pixels as a QImage without a copy, whatever the picture's size: the
// image reads the carrier's own memory, so it is good only while the carrier lives and
// keeps its size. Painting from it costs no more than painting any image.
inline QImage ImageViewOf(const CarrierImage& carrier) {
    return {reinterpret_cast<const uchar*>(carrier.Pixels().data()), carrier.Width(),
            carrier.Height(), static_cast<qsizetype>(carrier.Width()) * 4, QImage::Format_RGBX8888};
}

}  // namespace zarventa
