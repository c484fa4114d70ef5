#pragma once

// How the Encode command takes the symbols of a message text, shared with the checks
// that run before anything is written.

#include <cstddef>
#include <optional>
#include <string_view>

namespace zarventa {

// The symbols that hiding `text` uses: a CR LF pair is one symbol (the line break),
// every other character with a code value one, a character without one none.
std::size_t MessageSymbolCount(std::u16string_view text);

// The first character that cannot be hidden, with its 1-based line and column
// (columns count UTF-16 code units; CR LF, lone CR and LF each end a line).
struct UnhideableCharacter {
    std::size_t index = 0;
    char32_t character = 0;
    std::size_t line = 1;
    std::size_t column = 1;
};
std::optional<UnhideableCharacter> FirstUnhideableCharacter(std::u16string_view text);

}  // namespace zarventa
