#pragma once

// Encode and Decode of a protected message: the message sealed in an envelope
// (protected_envelope.h), which the ordinary commands hide and read as text.

#include <optional>
#include <string_view>

#include "commands/command_host.h"
#include "commands/decode_command.h"
#include "commands/encode_command.h"
#include "commands/protected_envelope.h"

namespace zarventa {

// Hides `messageUtf8` (the host's message as UTF-8 bytes, or the bytes a file gave)
// sealed with a key from the host's keyword. The host's message stays as it is; the
// counters and the progress count the envelope's symbols. The read-back opens the
// envelope again and compares the bytes.
EncodeOutcome ProtectedEncodeCommand(CommandHost& host, std::string_view messageUtf8,
                                     ArgonLimits limits = kDefaultArgonLimits);

// The Decode command's end when the text it found (terminator removed) is an envelope:
// nothing for any other text. Opens it with the host's keyword, the message box taking
// the message exactly as hidden, or says why it cannot.
std::optional<DecodeOutcome> OpenProtectedMessage(CommandHost& host, std::u16string_view hidden);

// The default keyword, or one shorter than 8 characters: a guess finds it soon.
bool IsWeakKeyword(std::u16string_view keyword);

// How many symbols the envelope of a message of `messageBytes` bytes has.
std::size_t EnvelopeSymbols(std::size_t messageBytes);
// How many message bytes an envelope of at most `symbols` symbols holds; nothing when
// not even the empty message fits.
std::optional<std::size_t> EnvelopeMessageBytesFor(std::size_t symbols);

}  // namespace zarventa
