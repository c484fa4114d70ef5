/*
 * Describes readings for a search without a keyword. When a reading parses as an intact envelope,
 * these functions show a label with the sealed message's size instead of the Base64. Each call
 * parses the reading again through ReadEnvelope.
 */
#include "commands/protected_search.h"

#include "commands/protected_envelope.h"

namespace zarventa {
namespace {

// Widens the ASCII digits one by one. For example, 1234 becomes u"1234".
std::u16string Digits(std::size_t number) {
    const std::string digits = std::to_string(number);
    return {digits.begin(), digits.end()};
}

bool IsEnvelope(std::u16string_view reading) {
    return ReadEnvelope(reading).kind == EnvelopeKind::kEnvelope;
}

}  // namespace

std::optional<std::u16string> ProtectedReadingLabel(std::u16string_view reading) {
    const EnvelopeReading envelope = ReadEnvelope(reading);
    // A damaged envelope gets no label here, so it is shown like any other text.
    if (envelope.kind != EnvelopeKind::kEnvelope) {
        return std::nullopt;
    }
    return u"protected message (" + Digits(envelope.messageBytes) + u" bytes), needs its keyword";
}

std::optional<std::uint64_t> ProtectedReadingBytes(std::u16string_view reading) {
    const EnvelopeReading envelope = ReadEnvelope(reading);
    if (envelope.kind != EnvelopeKind::kEnvelope) {
        return std::nullopt;
    }
    return envelope.messageBytes;
}

std::u16string SearchMessageText(std::u16string_view reading) {
    // Returns the reading unchanged when it is not an intact envelope.
    return ProtectedReadingLabel(reading).value_or(std::u16string(reading));
}

std::u16string FoundKeywordNote(std::u16string_view reading, std::u16string_view keyword) {
    std::u16string note = u"keyword \"" + std::u16string(keyword) + u"\"";
    // The note is added only for an intact envelope, because a keyword found by searching cannot
    // decrypt it.
    if (IsEnvelope(reading)) {
        note += u" (reaches it, but only the message's own keyword opens it)";
    }
    return note;
}

}  // namespace zarventa
