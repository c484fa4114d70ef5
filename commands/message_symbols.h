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

// Where a character stands, as a user counts: 1-based line and column. A CR LF pair, a
// lone CR and a lone LF each end a line; a character outside the Basic Multilingual
// Plane (a surrogate pair) is one column.
struct TextPlace {
    std::size_t index = 0;  // in UTF-16 code units
    std::size_t line = 1;
    std::size_t column = 1;
};

// The place of the character that starts at `index`.
TextPlace PlaceOf(std::u16string_view text, std::size_t index);

// The code point of the character that starts at `index`: a surrogate pair gives one.
char32_t CodePointAt(std::u16string_view text, std::size_t index);

// The first character that cannot be hidden: one without a code value, a lone LF
// included. A lone CR has a code value (the line break's).
struct UnhideableCharacter {
    TextPlace place;
    char32_t character = 0;
};
std::optional<UnhideableCharacter> FirstUnhideableCharacter(std::u16string_view text);

// The first CR that is not followed by LF: it is hidden as a line break, and comes back
// as CR LF.
std::optional<TextPlace> FirstLoneCarriageReturn(std::u16string_view text);

}  // namespace zarventa
