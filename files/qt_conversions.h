#pragma once

// The small conversions between the program's own types and Qt's that the window, its
// tests and its benchmarks share. Whole pictures copied to or from a QImage are in
// carrier_qimage.h.

#include <QImage>
#include <QString>
#include <bit>
#include <string_view>

#include "codec/carrier_image.h"

namespace zarventa {

// UTF-16 text, as the commands write it, as a QString.
inline QString QStringOf(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zarventa
