#pragma once

#include <optional>

#include "commands/command_host.h"

namespace zarventa {

// The keyword check that both commands start with: refuses a keyword shorter than
// four characters or without a usable step, with its dialog, before anything else
// changes. Otherwise stores the step in the operation state and gives it.
std::optional<double> CheckKeywordAndSetStep(CommandHost& host);

}  // namespace zarventa
