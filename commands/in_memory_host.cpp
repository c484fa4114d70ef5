/*
 * Accessors of the in-memory host's dialog list and message.
 */
#include "commands/in_memory_host.h"

namespace zarventa {

std::u16string InMemoryHost::LastDialogText() const {
    return dialogs.empty() ? std::u16string() : dialogs.back().text;
}

std::u16string InMemoryHost::MessageSlice(std::size_t start, std::size_t length) const {
    // A start at or past the end gives an empty string; substr clips a length that runs past the
    // end.
    return start < message.size() ? message.substr(start, length) : std::u16string();
}

}  // namespace zarventa
