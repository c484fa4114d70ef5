#pragma once

// An error of a read or a write in words for the user. Readers and writers of files give
// 0, an errno value, or kFileEndedEarly when the file ends before the bytes asked for.

#include <string>

namespace zarventa {

inline constexpr int kFileEndedEarly = -1;

// The system's own text for an errno value, and for a file that ends early, that it
// changed while it was read.
std::string IoErrorText(int error);

}  // namespace zarventa
