#pragma once

// The message as the commands see it: plain text with CR LF line breaks, with its
// selection. The message box shows it with a delay; what changed since it was last
// shown is kept here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/message/message_edit.h"

namespace zarventa {

struct MessageSelection {
    std::size_t start = 0;
    std::size_t length = 0;
    friend bool operator==(const MessageSelection&, const MessageSelection&) = default;
};

class MessageMirror {
  public:
    const std::u16string& Text() const { return text_; }
    std::size_t Length() const { return text_.size(); }
    // Up to `length` code units from `start`; fewer where the text ends.
    std::u16string Slice(std::size_t start, std::size_t length) const;

    // Both leave the selection empty at the start, as setting a text box's text does.
    void Set(std::u16string_view text);
    void Append(std::u16string_view piece);
    // As Set, but the text before goes to `text` instead of being copied over.
    void Exchange(std::u16string& text);
    void Select(std::size_t start, std::size_t length);
    MessageSelection Selection() const { return selection_; }

    // Changes that the message box does not show yet.
    bool TextPending() const { return textPending_; }
    bool SelectionPending() const { return selectionPending_; }
    void MarkTextShown() { textPending_ = false; }
    void MarkSelectionShown() { selectionPending_ = false; }
    // Takes the box's own text after the user edited it: nothing is pending then.
    // `text` gets the storage of the text before, to be used again.
    void TakeFromBox(std::u16string& text);
    // Takes what the user changed in the box, while the mirror holds what the box showed
    // before (nothing pending).
    void TakeEditFromBox(const MessageEdit& edit);

    // Counts the changes of the text, so that what follows it can tell what changed since
    // it last looked.
    std::uint64_t Revision() const { return revision_; }
    // What the last change changed, when it was an edit taken from the box.
    const std::optional<EditedStretch>& LastEdit() const { return lastEdit_; }

  private:
    void TextReplaced();
    void Changed(std::optional<EditedStretch> edit);

    std::u16string text_;
    MessageSelection selection_;
    bool textPending_ = false;
    bool selectionPending_ = false;
    std::uint64_t revision_ = 0;
    std::optional<EditedStretch> lastEdit_;
};

}  // namespace zarventa
