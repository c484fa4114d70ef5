#pragma once

// A file name as zarventa-cli prints it: the bytes as given, with a backslash, control
// characters and line breaks escaped ("\\", "\n", "\t", "\x1b"), so that one name stays
// on one line and nothing in it reaches the terminal as a command.

#include <string>
#include <string_view>

namespace zarventa::cli {

std::string PrintedName(std::string_view name);

}  // namespace zarventa::cli
