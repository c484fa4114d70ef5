/*
 * Holds the message and its selection as the commands see them, with flags for what the box has
 * yet to show. Set, Append and Exchange replace the text, put it pending and reset the selection;
 * TakeFromBox and TakeEditFromBox take what the box already shows, so they clear the pending text.
 * Every text change bumps the revision; only TakeEditFromBox records which stretch changed, so
 * that a follower can redo just that part.
 */
#include "ui/message/message_mirror.h"

#include <utility>

namespace zarventa {

std::u16string MessageMirror::Slice(std::size_t start, std::size_t length) const {
    if (start >= text_.size()) {
        return {};
    }
    return text_.substr(start, length);
}

void MessageMirror::Set(std::u16string_view text) {
    text_.assign(text);
    TextReplaced();
}

void MessageMirror::Append(std::u16string_view piece) {
    text_.append(piece);
    TextReplaced();
}

void MessageMirror::Exchange(std::u16string& text) {
    text_.swap(text);
    TextReplaced();
}

void MessageMirror::TextReplaced() {
    // No stretch here: a follower must read the whole text again.
    Changed(std::nullopt);
    // As in a text box whose whole text is set: the caret goes to the start.
    textPending_ = true;
    selection_ = {};
    // A pending selection is dropped, since the box will put the caret at the start anyway.
    selectionPending_ = false;
}

void MessageMirror::Select(std::size_t start, std::size_t length) {
    selection_ = {start, length};
    selectionPending_ = true;
}

void MessageMirror::TakeFromBox(std::u16string& text) {
    text_.swap(text);
    textPending_ = false;
    Changed(std::nullopt);
}

void MessageMirror::TakeEditFromBox(const MessageEdit& edit) {
    ApplyEdit(text_, edit);
    textPending_ = false;
    Changed(EditedStretch{edit.start, edit.removed, edit.added.size()});
}

void MessageMirror::Changed(std::optional<EditedStretch> edit) {
    ++revision_;
    lastEdit_ = edit;
}

}  // namespace zarventa
