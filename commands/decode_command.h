#pragma once

#include "commands/command_host.h"

namespace zarventa {

enum class DecodeOutcome {
    kKeyInvalid,         // keyword too short or without a usable step; nothing changed
    kTerminatorFound,    // the message box holds the message, terminator removed
    kCancelled,          // the message box holds what was read before the cancel, or what it
                         // held before when the cancel came before the terminator was found
    kNoMessage,          // no terminator on the walk; the message box keeps what it held
    kAbandoned,          // the program is ending
    kProtectedOpened,    // a protected message, opened: the message box holds it as hidden
    kProtectedUnopened,  // a protected message that this keyword does not open, or a damaged
                         // one; the message box keeps what it held
};

// Reads the hidden message out of the host's carrier into its message box, and
// reports the outcome in a dialog. With the verifying flag set (inside Encode) it
// shows no dialog at all: the Encode command reports the outcome.
DecodeOutcome DecodeCommand(CommandHost& host);

}  // namespace zarventa
