#pragma once

// Reads a message file whole as message text.

#include <optional>
#include <string>

namespace zarventa {

struct MessageFileResult {
    std::optional<std::u16string> text;
    std::string error;  // why the file could not be read, when there is no text
};

// Opens exactly the bytes of `path`, whatever the locale. Refuses files over 16 MiB
// before reading them.
MessageFileResult ReadMessageFile(const std::string& path);

}  // namespace zarventa
