#pragma once

// Case folding of ASCII letters only, for names that are ASCII wherever they matter
// (file extensions, format names): no locale can change what it gives.

#include <string>
#include <string_view>

namespace zarventa {

inline std::string AsciiLowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

inline std::string AsciiUppercase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

}  // namespace zarventa
