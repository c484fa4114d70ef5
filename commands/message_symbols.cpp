#include "commands/message_symbols.h"

#include "codec/symbol_alphabet.h"

namespace zarventa {
namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// Walks the text character by character, keeping the line and column, until `stop`
// says so for a character (one code unit, or a CR LF or surrogate pair).
template <typename Stop>
std::optional<TextPlace> FindCharacter(std::u16string_view text, Stop stop) {
    TextPlace place;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t unit = text[i];
        const bool hasNext = i + 1 < text.size();
        const bool pair = hasNext && ((unit == u'\r' && text[i + 1] == u'\n') ||
                                      (IsHighSurrogate(unit) && IsLowSurrogate(text[i + 1])));
        const std::size_t length = pair ? 2 : 1;
        place.index = i;
        if (stop(text.substr(i, length))) {
            return place;
        }
        i += length;
        if (unit == u'\r' || unit == u'\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    return std::nullopt;
}

char32_t CodePointOf(std::u16string_view character) {
    if (character.size() == 2 && IsHighSurrogate(character[0])) {
        return 0x10000 + ((char32_t{character[0]} - 0xD800) << 10) + (character[1] - 0xDC00u);
    }
    return character[0];
}

}  // namespace

std::size_t MessageSymbolCount(std::u16string_view text) {
    std::size_t symbols = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == kLineBreak) {
            ++symbols;
            ++i;
        } else if (CodeValueOf(text.substr(i, 1))) {
            ++symbols;
        }
    }
    return symbols;
}

std::optional<UnhideableCharacter> FirstUnhideableCharacter(std::u16string_view text) {
    char32_t found = 0;
    const auto place = FindCharacter(text, [&found](std::u16string_view character) {
        if (character == kLineBreak || CodeValueOf(character)) {
            return false;
        }
        found = CodePointOf(character);
        return true;
    });
    if (!place) {
        return std::nullopt;
    }
    return UnhideableCharacter{*place, found};
}

std::optional<TextPlace> FirstLoneCarriageReturn(std::u16string_view text) {
    return FindCharacter(
        text, [](std::u16string_view character) { return character == kCarriageReturn; });
}

}  // namespace zarventa
