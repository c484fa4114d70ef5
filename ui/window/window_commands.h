#pragma once

// The long commands that the window runs from its Function menu.

#include <functional>

#include "commands/command_host.h"

namespace zarventa {

struct WindowCommands {
    std::function<void(CommandHost&)> encode;
    std::function<void(CommandHost&)> decode;
};

// EncodeCommand and DecodeCommand.
WindowCommands StandardWindowCommands();

}  // namespace zarventa
