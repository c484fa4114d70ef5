#pragma once

// How the search without keyword shows a reading that is a protected message: what it
// is, never its Base64 as if that were the message. (Its rank comes from TextBits, whose
// envelope evidence sees the same structure.)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarventa {

// "protected message (N bytes), needs its keyword" for a reading that is an envelope.
std::optional<std::u16string> ProtectedReadingLabel(std::u16string_view reading);

// The bytes of the message sealed in a reading that is an envelope, for a front end that
// says the label in its own words.
std::optional<std::uint64_t> ProtectedReadingBytes(std::u16string_view reading);

// The reading as a search shows it whole: the label for an envelope, else the reading.
std::u16string SearchMessageText(std::u16string_view reading);

// What the search says of a keyword that it found for a reading's step.
std::u16string FoundKeywordNote(std::u16string_view reading, std::u16string_view keyword);

}  // namespace zarventa
