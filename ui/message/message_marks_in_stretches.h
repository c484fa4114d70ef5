#pragma once

// The marks of a long message, kept up to date at the cost of what an edit changed: a scan
// of megabytes at every keystroke is most of what typing costs then. The message is
// scanned by FindMessageMarks in stretches of some 64 Ki code units, each ending after a
// character that stands for itself, so that no run of asterisks, CR LF pair or surrogate
// pair crosses the end of a stretch and each stretch reads alone exactly as within the
// message. An edit scans again only the stretches that it touches; the marks of the
// message are those of its stretches, put together.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "commands/message_marks.h"
#include "ui/message/message_edit.h"

namespace zarventa {

class MessageMarksInStretches {
  public:
    // Keeps the first `keep` marks, as FindMessageMarks(message, keep) does.
    explicit MessageMarksInStretches(std::size_t keep) : keep_(keep) {}

    // The marks of `message`, as FindMessageMarks gives them. `edit`, when known, is
    // what made `message` from the message of the last call; without it, or on the first
    // call, the whole message is scanned.
    MessageMarks Marks(std::u16string_view message, const std::optional<EditedStretch>& edit);

  private:
    struct Stretch {
        std::size_t start = 0;
        std::size_t length = 0;
        MessageMarks marks;  // from the start of the stretch
    };

    // Scans message[from, to), which begins and ends where stretches may, in stretches.
    std::vector<Stretch> Scan(std::u16string_view message, std::size_t from, std::size_t to) const;
    MessageMarks Together() const;

    std::size_t keep_;
    std::vector<Stretch> stretches_;
    std::size_t length_ = 0;
    bool scanned_ = false;
};

}  // namespace zarventa
