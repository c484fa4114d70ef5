// Message file decoding: the bytes of a message file into message text, as Load Message
// in the window and --message-file in the command line read them.
//
// Input: the whole input is the file's content.
//
// Checks: the text has CR LF line breaks only (no lone CR, no lone LF), is well-formed
// UTF-16, is at most two code units per byte long, and comes back unchanged when it is
// written as UTF-8 (with a byte-order mark, so that a leading U+FEFF survives) and read
// again, and when it is written as UTF-16 of either byte order with its byte-order mark
// and read again. The terminal form has LF line breaks only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "files/message_text.h"
#include "fuzz/fuzz_input.h"
#include "support/utf16.h"

namespace {

using zarventa::IsHighSurrogate;
using zarventa::IsLowSurrogate;
using zarventa::fuzz::Check;

void CheckLineBreaksAndSurrogates(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool hasNext = i + 1 < text.size();
        if (unit == u'\r') {
            Check(hasNext && text[i + 1] == u'\n', "a CR is followed by LF");
        } else if (unit == u'\n') {
            Check(i > 0 && text[i - 1] == u'\r', "an LF follows a CR");
        } else if (IsHighSurrogate(unit)) {
            Check(hasNext && IsLowSurrogate(text[i + 1]), "a high surrogate has its pair");
            ++i;
        } else {
            Check(!IsLowSurrogate(unit), "no low surrogate alone");
        }
    }
}

// The text as UTF-16 with its byte-order mark.
std::string Utf16Bytes(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::u16string Decode(const std::string& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return zarventa::DecodeMessageBytes(std::span(data, bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::u16string text = zarventa::DecodeMessageBytes(bytes);
    Check(text.size() <= 2 * size, "at most two code units a byte");
    CheckLineBreaksAndSurrogates(text);

    Check(Decode("\xEF\xBB\xBF" + zarventa::EncodeUtf8(text)) == text,
          "the text survives a UTF-8 round trip");
    Check(Decode(Utf16Bytes(text, false)) == text && Decode(Utf16Bytes(text, true)) == text,
          "the text survives a UTF-16 round trip");

    const std::u16string unix = zarventa::WithUnixLineBreaks(text);
    Check(unix.find(u'\r') == std::u16string::npos, "no CR in the terminal form");
    return 0;
}
