/*
 * Counts and locates the symbols of a message text. The count and the first mark of each kind come
 * from FindMessageMarks, and each of the First functions runs it once and converts the mark it
 * wants. PlaceOf then turns that mark's code-unit index into a 1-based line and column by walking
 * the text from its start.
 */
#include "commands/message_symbols.h"

#include "commands/message_marks.h"
#include "support/utf16.h"

namespace zarventa {

std::size_t MessageSymbolCount(std::u16string_view text) {
    return FindMessageMarks(text, 0).symbols;
}

TextPlace PlaceOf(std::u16string_view text, std::size_t index) {
    TextPlace place;
    std::size_t i = 0;
    while (i < text.size() && i < index) {
        const char16_t unit = text[i];
        const bool hasNext = i + 1 < text.size();
        // A CR LF pair or a surrogate pair is stepped over as one unit, so it ends one line or
        // counts as one column.
        const bool pair = hasNext && ((unit == u'\r' && text[i + 1] == u'\n') ||
                                      (IsHighSurrogate(unit) && IsLowSurrogate(text[i + 1])));
        i += pair ? 2 : 1;
        if (unit == u'\r' || unit == u'\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    place.index = i;
    return place;
}

char32_t CodePointAt(std::u16string_view text, std::size_t index) {
    const char16_t unit = text[index];
    if (IsHighSurrogate(unit) && index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[index + 1] - 0xDC00u);
    }
    // A unit of the Basic Multilingual Plane, or a surrogate without its partner, is its own
    // value.
    return unit;
}

std::optional<UnhideableCharacter> FirstUnhideableCharacter(std::u16string_view text) {
    const MessageMarks marks = FindMessageMarks(text, 0);
    // firstOfKind is indexed by the mark kind and is empty when the text has no mark of that kind.
    const auto& first = marks.firstOfKind[static_cast<std::size_t>(MarkKind::kUnhideableCharacter)];
    if (!first) {
        return std::nullopt;
    }
    return UnhideableCharacter{PlaceOf(text, first->start), CodePointAt(text, first->start)};
}

std::optional<TextPlace> FirstLoneCarriageReturn(std::u16string_view text) {
    const MessageMarks marks = FindMessageMarks(text, 0);
    const auto& first = marks.firstOfKind[static_cast<std::size_t>(MarkKind::kLoneCarriageReturn)];
    if (!first) {
        return std::nullopt;
    }
    return PlaceOf(text, first->start);
}

}  // namespace zarventa
