#pragma once

// zarventa-cli search INPUT...: the hidden messages of pictures, found without the
// keyword.

#include <span>
#include <string>

#include "cli/cli_run.h"

namespace zarventa::cli {

// Runs `search` with the words that follow the command's name.
int RunSearch(std::span<const std::string> words, CliStreams& streams);

}  // namespace zarventa::cli
