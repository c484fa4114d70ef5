#pragma once

// How the search without keyword treats a reading that is a protected message: it shows
// what it is, never its Base64 as if that were the message, and ranks it high, since its
// structure does not come by chance.

#include <optional>
#include <string>
#include <string_view>

namespace zarventa {

// Above any written text of a picture's size: an envelope's header is no accident.
inline constexpr double kProtectedMessageScore = 1000.0;

// "protected message (N bytes), needs its keyword" for a reading that is an envelope.
std::optional<std::u16string> ProtectedReadingLabel(std::u16string_view reading);

// The reading as a search shows it whole: the label for an envelope, else the reading.
std::u16string SearchMessageText(std::u16string_view reading);

// The score of a reading: kProtectedMessageScore for an envelope, else `textScore`.
double ScoreWithEnvelope(std::u16string_view reading, double textScore);

// What the search says of a keyword that it found for a reading's step.
std::u16string FoundKeywordNote(std::u16string_view reading, std::u16string_view keyword);

}  // namespace zarventa
