#pragma once

// One change of the message: a stretch of it replaced by other text.

#include <cstddef>
#include <string>

namespace zarventa {

struct MessageEdit {
    std::size_t start = 0;    // in the message before the edit
    std::size_t removed = 0;  // code units of the message before the edit
    std::u16string added;
    friend bool operator==(const MessageEdit&, const MessageEdit&) = default;
};

// Where an edit changed the message, and by how much.
struct EditedStretch {
    std::size_t start = 0;
    std::size_t removed = 0;
    std::size_t added = 0;
    friend bool operator==(const EditedStretch&, const EditedStretch&) = default;
};

inline void ApplyEdit(std::u16string& message, const MessageEdit& edit) {
    // Room to grow by a sixteenth: typing into a long message then moves the text after
    // the caret, and copies it whole only now and then.
    const std::size_t size = message.size() - edit.removed + edit.added.size();
    if (size > message.capacity()) {
        message.reserve(size + size / 16);
    }
    message.replace(edit.start, edit.removed, edit.added);
}

}  // namespace zarventa
