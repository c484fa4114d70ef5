#pragma once

// The two halves of a character outside the Basic Multilingual Plane in UTF-16.

namespace zarventa {

constexpr bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

constexpr bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

}  // namespace zarventa
