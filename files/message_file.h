#pragma once

// Reads a message file whole as message text.

#include <QString>
#include <optional>
#include <string>

namespace zarventa {

struct MessageFileResult {
    std::optional<std::u16string> text;
    std::string error;  // why the file could not be read, when there is no text
};

// Refuses files over 16 MiB before reading them.
MessageFileResult ReadMessageFile(const QString& path);

}  // namespace zarventa
