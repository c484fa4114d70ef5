#pragma once

// UTF-8 to and from the UTF-16 text that messages and keywords are held in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zarventa {

struct Utf8Sequence {
    char32_t codePoint;
    std::size_t length;
};

// The well-formed UTF-8 sequence at the start of `bytes` (not empty), if there is one: no
// overlong forms, no surrogates, nothing above U+10FFFF.
std::optional<Utf8Sequence> Utf8SequenceAt(std::span<const std::uint8_t> bytes);

void AppendCodePoint(std::u16string& text, char32_t codePoint);

// UTF-8 bytes of a message text (unpaired surrogates become U+FFFD).
std::string EncodeUtf8(std::u16string_view text);

// The text of UTF-8 bytes, exactly (line breaks as they are); a byte that starts no
// well-formed sequence becomes U+FFFD.
std::u16string DecodeUtf8(std::string_view bytes);

// How many bytes EncodeUtf8 gives for the text, without making them.
std::size_t Utf8Length(std::u16string_view text);

// Whether the bytes are UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

}  // namespace zarventa
