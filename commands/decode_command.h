#pragma once

#include "commands/command_host.h"

namespace zarventa {

enum class DecodeOutcome {
    kKeyInvalid,       // keyword too short or without a usable step; nothing changed
    kTerminatorFound,  // the message box holds the message, terminator removed
    kCancelled,        // the message box holds what was read before the cancel
    kNoMessage,        // the walk cannot reach a terminator; the message box is empty
    kAbandoned,        // the program is ending
};

// Reads the hidden message out of the host's carrier into its message box, and
// reports the outcome in a dialog. With the verifying flag set (inside Encode) it
// shows no dialog on finding the terminator or finding none.
DecodeOutcome DecodeCommand(CommandHost& host);

}  // namespace zarventa
