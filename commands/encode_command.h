#pragma once

#include "commands/command_host.h"

namespace zarventa {

enum class EncodeOutcome {
    kKeyInvalid,
    kTooSmall,
    kWalkLeavesPicture,
    kCancelled,
    kComplete,
    kIntegrityFailed,
    kAbandoned,
};

// Hides the host's message, followed by the terminator, in its carrier; proves the
// result by decoding it and repeats the pass up to a retry limit. Reports the outcome
// in a dialog.
EncodeOutcome EncodeCommand(CommandHost& host);

}  // namespace zarventa
