#pragma once

// Reads a message file whole as message text.

#include <string>

#include "files/file_result.h"
#include "files/posix_file.h"

namespace zarventa {

// Opens the file by the bytes of its name and refuses one over 16 MiB after reading no
// more than that; with FileKinds::kRegularOnly, FIFOs and devices are refused unread.
FileResult<std::u16string> ReadMessageFileBytes(const std::string& path,
                                                FileKinds kinds = FileKinds::kStreamsToo);
// The same file's bytes as they are.
FileResult<std::string> ReadMessageFileRaw(const std::string& path,
                                           FileKinds kinds = FileKinds::kStreamsToo);

}  // namespace zarventa
