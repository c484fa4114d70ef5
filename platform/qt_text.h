#pragma once

// Text and text positions of the program's own as Qt takes them, for the window, its
// tests and its benchmarks.

#include <QString>
#include <algorithm>
#include <cstddef>
#include <limits>
#include <string_view>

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

}  // namespace zarventa
