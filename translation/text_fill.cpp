/*
 * Replaces %1 to %9 in a pattern with the matching argument, in one pass, for both narrow and
 * UTF-16 text, and writes counts as decimal digits.
 */
#include "translation/text_fill.h"

#include <vector>

namespace zarventa {
namespace {

template <typename Char>
std::basic_string<Char> FillPattern(std::basic_string_view<Char> pattern,
                                    std::initializer_list<std::basic_string_view<Char>> args) {
    const std::vector<std::basic_string_view<Char>> list(args);
    std::basic_string<Char> filled;
    filled.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const Char c = pattern[i];
        // Only a digit from 1 to 9 counts, so "%0" and "%%" are copied unchanged; for example, "%2
        // of %1" with {"a", "b"} gives "b of a".
        if (c == Char('%') && i + 1 < pattern.size() && pattern[i + 1] >= Char('1') &&
            pattern[i + 1] <= Char('9')) {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - Char('1'));
            // With no such argument, the "%" is copied and the digit follows in the next turn, so
            // "%3" with two arguments stays "%3".
            if (index < list.size()) {
                filled.append(list[index]);
                ++i;
                continue;
            }
        }
        filled.push_back(c);
    }
    return filled;
}

}  // namespace

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    return FillPattern(pattern, args);
}

std::u16string Fill(std::u16string_view pattern, std::initializer_list<std::u16string_view> args) {
    return FillPattern(pattern, args);
}

std::u16string Digits16(std::uint64_t number) {
    std::u16string digits;
    // A do-while loop, so that 0 gives "0". The digits are put in front, least significant first:
    // 305 gives "5", "05", "305".
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + number % 10));
        number /= 10;
    } while (number != 0);
    return digits;
}

}  // namespace zarventa
