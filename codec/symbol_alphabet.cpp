#include "codec/symbol_alphabet.h"

#include <cstddef>
#include <cstdint>

namespace zarventa {
namespace {

// Positions 1 to 81: a-z, A-Z, 0-9, space, the 17 marks in code-point order, and
// the line break (CR).
constexpr std::u16string_view kOrder =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !\"$%'()*+,-./=?@^\r";
static_assert(kOrder.size() == SymbolAlphabet::kSize);

// n, n + 0.33 or n + 0.67 in double arithmetic, which is exactly the double nearest
// to the two-decimal number (checked by the tests against a decimal parse).
constexpr double CodeValueAt(int position) {
    const int n = position / 3;
    switch (position % 3) {
        case 0:
            return n;
        case 1:
            return n + 0.33;
        default:
            return n + 0.67;
    }
}

constexpr std::array<AlphabetEntry, SymbolAlphabet::kSize> BuildEntries() {
    std::array<AlphabetEntry, SymbolAlphabet::kSize> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = {kOrder[i], CodeValueAt(static_cast<int>(i) + 1)};
    }
    return entries;
}

constexpr std::array<AlphabetEntry, SymbolAlphabet::kSize> kEntries = BuildEntries();

// ASCII code unit -> 1-based position, 0 where the character has no entry.
constexpr std::array<std::uint8_t, 128> BuildPositionOfAscii() {
    std::array<std::uint8_t, 128> positions{};
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        positions[kOrder[i]] = static_cast<std::uint8_t>(i + 1);
    }
    return positions;
}

constexpr std::array<std::uint8_t, 128> kPositionOfAscii = BuildPositionOfAscii();

constexpr int kLineBreakPosition = 81;
constexpr int kAsteriskPosition = 71;
static_assert(kOrder[kLineBreakPosition - 1] == u'\r');
static_assert(kOrder[kAsteriskPosition - 1] == u'*');

}  // namespace

const std::array<AlphabetEntry, SymbolAlphabet::kSize>& SymbolAlphabet::Entries() {
    return kEntries;
}

std::optional<double> CodeValueOf(std::u16string_view symbol) {
    if (symbol.size() != 1 || symbol[0] >= kPositionOfAscii.size()) {
        return std::nullopt;
    }
    const int position = kPositionOfAscii[symbol[0]];
    if (position == 0) {
        return std::nullopt;
    }
    return kEntries[static_cast<std::size_t>(position - 1)].codeValue;
}

std::optional<char16_t> SymbolOf(double value) {
    // Every code value is close to k/3; the exact comparison below decides.
    if (!(value > 0.0 && value < 27.0)) {
        return std::nullopt;
    }
    // The value is positive here, so adding a half and truncating rounds to the nearest
    // position, without the library call that lround costs on every symbol read.
    const auto position =
        static_cast<int>(value * 3.0 + 0.5);  // NOLINT(bugprone-incorrect-roundings)
    if (position < 1 || position >= kLineBreakPosition) {
        return std::nullopt;
    }
    const AlphabetEntry& entry = kEntries[static_cast<std::size_t>(position - 1)];
    if (entry.codeValue != value) {
        return std::nullopt;
    }
    return entry.symbol;
}

double LineBreakCodeValue() {
    return kEntries[kLineBreakPosition - 1].codeValue;
}

double AsteriskCodeValue() {
    return kEntries[kAsteriskPosition - 1].codeValue;
}

}  // namespace zarventa
