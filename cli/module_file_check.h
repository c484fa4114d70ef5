#pragma once

// A shared object checked before dlopen maps it: a file cut short would otherwise end
// the program with SIGBUS when the loader touches a page beyond its end.

#include <string>

namespace zarventa::cli {

// Why the file at `path` cannot be a whole shared object of this machine, in words for
// the user ("it ends before its program headers"), or nothing when it may be loaded. A
// file that cannot be opened gives nothing: dlopen then says why.
std::string SharedObjectProblem(const std::string& path);

}  // namespace zarventa::cli
