#include "ui/window/window_commands.h"

#include "commands/decode_command.h"
#include "commands/encode_command.h"

namespace zarventa {

WindowCommands StandardWindowCommands() {
    // Each command reports its outcome itself, in a dialog.
    return {[](CommandHost& host) { EncodeCommand(host); },
            [](CommandHost& host) { DecodeCommand(host); }};
}

}  // namespace zarventa
