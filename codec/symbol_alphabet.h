#pragma once

// The 81 symbols that a carrier can hold, each with its code value, and the two
// lookups between them. The order of the entries is the storage format: a carrier
// written under one order reads back only under the same order (docs/format.md).

#include <array>
#include <optional>
#include <string_view>

namespace zarventa {

struct AlphabetEntry {
    char16_t symbol;
    double codeValue;
};

class SymbolAlphabet {
  public:
    static constexpr int kSize = 81;

    // Entry k (1-based) has the code value k/3 written with two decimals.
    static const std::array<AlphabetEntry, kSize>& Entries();
};

// Text constants. The line break is stored as CR alone in the alphabet; message
// text carries it as CR LF.
inline constexpr std::u16string_view kQuote = u"\"";
inline constexpr std::u16string_view kCarriageReturn = u"\r";
inline constexpr std::u16string_view kLineBreak = u"\r\n";

// The code value whose entry matches `symbol` exactly (code unit by code unit, no
// case folding), or nothing. Only one-character texts can match.
std::optional<double> CodeValueOf(std::u16string_view symbol);

// The symbol whose code value equals `value` exactly, or nothing. There is no entry
// for the line break's code value in this direction.
std::optional<char16_t> SymbolOf(double value);

// The line break's code value (27) and the terminator asterisk's (23.67).
double LineBreakCodeValue();
double AsteriskCodeValue();

}  // namespace zarventa
