#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarventa {

// "Encoding: 1/3 = 33.33%": characters consumed of the text's length, and the
// percentage cut (not rounded) to two decimals, without trailing zeros, written with
// the locale's decimal separator.
std::u16string ProgressCaption(std::size_t consumed, std::size_t length,
                               std::u16string_view decimalSeparator);

}  // namespace zarventa
