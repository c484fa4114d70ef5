#include "commands/message_symbols.h"

#include "codec/symbol_alphabet.h"

namespace zarventa {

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
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'\r' || unit == u'\n') {
            if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            } else if (unit == u'\n') {
                // A line feed alone has no code value.
                return UnhideableCharacter{i, unit, line, i - lineStart + 1};
            }
            ++line;
            lineStart = i + 1;
            continue;
        }
        if (!CodeValueOf(text.substr(i, 1))) {
            char32_t character = unit;
            const bool highSurrogate = unit >= 0xD800 && unit < 0xDC00;
            if (highSurrogate && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] < 0xE000) {
                character = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            }
            return UnhideableCharacter{i, character, line, i - lineStart + 1};
        }
    }
    return std::nullopt;
}

}  // namespace zarventa
