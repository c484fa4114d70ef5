#pragma once

// The long commands that the window runs from its Function menu.

#include <functional>

#include "commands/command_host.h"
#include "commands/protected_envelope.h"

namespace zarventa {

struct WindowCommands {
    std::function<void(CommandHost&)> encode;
    std::function<void(CommandHost&)> decode;
    // Encode with Function > Protect Message With Keyword on.
    std::function<void(CommandHost&)> protectedEncode = {};
};

// EncodeCommand, DecodeCommand (a protected message opened with the box's CR LF line
// breaks) and ProtectedEncodeCommand with `limits`.
WindowCommands StandardWindowCommands(ArgonLimits limits = kDefaultArgonLimits);

}  // namespace zarventa
