#pragma once

#include "commands/command_host.h"
#include "commands/encode_refusal.h"

namespace zarventa {

enum class EncodeOutcome {
    kKeyInvalid,
    kMessageRefused,  // a character, asterisks or a CR that could not come back as written
    kTooSmall,
    kWalkLeavesPicture,
    kTooManySymbols,  // the walk revisits a pixel before the message and terminator are hidden
    kCancelled,
    kVerificationCancelled,  // the message was hidden, but not checked
    kComplete,
    kIntegrityFailed,
    kAbandoned,
    kKeyNotDerived,  // a protected message's key could not be derived (out of memory)
};

// The outcome of an Encode that refuses for this reason.
EncodeOutcome EncodeOutcomeOf(EncodeRefusalKind kind);

// Hides the host's message, followed by the terminator, in its carrier; proves the
// result by decoding it and repeats the pass up to a retry limit. Reports the outcome
// in a dialog. A message that could not read back as written is refused before any
// pixel changes (encode_refusal.h).
EncodeOutcome EncodeCommand(CommandHost& host);

}  // namespace zarventa
