#pragma once

// Turns the keyword into the step of the walk.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace zarventa {

// What one keyword position holds: a code value, the empty text (a character
// without a code value), or unset (skipped after a line break; counts as 0).
struct KeywordValue {
    enum class Kind { kUnset, kEmpty, kCode };
    Kind kind = Kind::kUnset;
    double value = 0;

    static KeywordValue Unset() { return {Kind::kUnset, 0}; }
    static KeywordValue Empty() { return {Kind::kEmpty, 0}; }
    static KeywordValue Code(double codeValue) { return {Kind::kCode, codeValue}; }
};

struct KeywordStrideResult {
    // A whole-valued step, possibly zero, negative or huge; nothing when the
    // keyword's formula has no finite real value.
    std::optional<double> step;
    // 0-based index of the last keyword character that was looked up; the window
    // leaves its keyword selection there.
    std::size_t lastLookedUp = 0;
};

// The step for a keyword of at least four characters (UTF-16 code units).
KeywordStrideResult KeywordStride(std::u16string_view keyword);

// The step formula on keyword values c1 ... cL, L >= 4.
std::optional<double> StepFromKeywordValues(std::span<const KeywordValue> values);

}  // namespace zarventa
