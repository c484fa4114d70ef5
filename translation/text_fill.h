#pragma once

// Puts names and numbers into a translated sentence: %1 to %9 stand for the arguments,
// in any order the language needs; a % before anything else stays as it is.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zarventa {

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);
std::u16string Fill(std::u16string_view pattern, std::initializer_list<std::u16string_view> args);

// A count as plain decimal digits, the form that stays the same in every language.
std::u16string Digits16(std::uint64_t number);

}  // namespace zarventa
