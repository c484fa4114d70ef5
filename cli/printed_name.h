#pragma once

// A file name as zarventa-cli prints it: as the file layer escapes it (EscapedFileName:
// control characters and bytes that are not UTF-8 as "\n", "\t", "\x1B"), with a
// backslash as "\\", so that one name stays on one line, reads back unambiguously, and
// nothing in it reaches the terminal as a command.

#include <string>
#include <string_view>

namespace zarventa::cli {

std::string PrintedName(std::string_view name);

}  // namespace zarventa::cli
