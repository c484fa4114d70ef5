#pragma once

// Turns the bytes of a message file into message text.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "codec/utf8_text.h"

namespace zarventa {

// The largest message file we read: far beyond what any picture can hold.
inline constexpr std::size_t kMaxMessageFileBytes = std::size_t{16} << 20;

// UTF-16, little- or big-endian, when the bytes start with its byte-order mark (an
// unpaired surrogate or an odd last byte becomes U+FFFD). Otherwise UTF-8, with a
// leading byte-order mark dropped; a byte that does not start a valid UTF-8 sequence is
// read as Windows-1252 instead, so files saved by older editors still read. LF, CR LF
// and a lone CR all become the message's CR LF.
std::u16string DecodeMessageBytes(std::span<const std::uint8_t> bytes);

// CR LF and a lone CR become LF, for printing a message on a terminal.
std::u16string WithUnixLineBreaks(std::u16string_view text);

}  // namespace zarventa
