#pragma once

// Reads a message file whole as message text.

#include <optional>
#include <string>

#include "files/posix_file.h"

namespace zarventa {

struct MessageFileResult {
    std::optional<std::u16string> text;
    std::string error;  // why the file could not be read, when there is no text
};

// Opens the file by the bytes of its name and refuses one over 16 MiB after reading no
// more than that; with FileKinds::kRegularOnly, FIFOs and devices are refused unread.
MessageFileResult ReadMessageFileBytes(const std::string& path,
                                       FileKinds kinds = FileKinds::kStreamsToo);

}  // namespace zarventa
