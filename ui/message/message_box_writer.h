#pragma once

// Writes into the message box what the user did not type, without taking the user's undo
// history away (setting a box's whole text clears it). Only the stretch that differs from
// what the box shows is written, so a write costs what changed, not the whole message.
// Each write is one edit that Ctrl+Z undoes, or joins the edit of the write before: so the
// writes of a command's run make one edit together, and the user's history takes the
// run's net change as one step, and none when the run leaves the text as it found it (as
// an Encode does): that edit is then taken back whole. Who writes knows whether a run
// goes on; the writer keeps no state of its own.

#include <string_view>

class QPlainTextEdit;

namespace zarventa {

class MessageBoxWriter {
  public:
    explicit MessageBoxWriter(QPlainTextEdit& box) : box_(box) {}

    // Replaces `shown`, the text that the box shows now, by `text`; both have CR LF line
    // breaks. As when a box's whole text is set, the caret stands at the start. With
    // `joinLastEdit`, the change joins the edit of the last write.
    void Write(std::u16string_view shown, std::u16string_view text, bool joinLastEdit);
    // Undoes the last edit whole, with nothing to redo; the selection stays where it is,
    // as far as the text reaches.
    void TakeBackLastEdit();

  private:
    QPlainTextEdit& box_;
};

}  // namespace zarventa
