#pragma once

// The small conversions between the program's own types and Qt's that the window, its
// tests and its benchmarks share. Whole pictures copied to or from a QImage are in
// carrier_qimage.h.

#include <QImage>
#include <QString>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <string_view>

#include "codec/carrier_image.h"

namespace zarventa {

// UTF-16 text, as the commands write it, as a QString.
inline QString QStringOf(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A size or position as the int that Qt's text positions take, the largest int when it
// is larger.
inline int ClampedInt(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, std::numeric_limits<int>::max()));
}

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
