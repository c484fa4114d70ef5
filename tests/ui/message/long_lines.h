#pragma once

// Lines longer than a piece of the message box, for the tests of long lines.

#include <cstddef>
#include <string>
#include <string_view>

namespace zarventa::test_support {

// `length` characters of words without a line break.
inline std::u16string Line(std::size_t length,
                           std::u16string_view words = u"Meet me at the mill ") {
    std::u16string line;
    while (line.size() < length) {
        line += words;
    }
    line.resize(length);
    return line;
}

}  // namespace zarventa::test_support
