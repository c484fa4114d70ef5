#pragma once

// Writes into the message box what the user did not type, without taking the user's undo
// history away (setting a box's whole text clears it). Only the stretch that differs from
// what the box shows is written, so a write costs what changed, not the whole message.
// While nothing runs, each write is one edit that Ctrl+Z undoes. The writes of a
// command's run make one edit together: the user's history takes the run's net change as
// one step, and none when the run leaves the text as it found it (as an Encode does):
// that edit is then taken back whole.

#include <string_view>

class QPlainTextEdit;

namespace zarventa {

class MessageBoxWriter {
  public:
    explicit MessageBoxWriter(QPlainTextEdit& box) : box_(box) {}

    // Replaces `shown`, the text that the box shows now, by `text`; both have CR LF line
    // breaks. As when a box's whole text is set, the caret stands at the start.
    void Write(std::u16string_view shown, std::u16string_view text);
    void BeginRun();
    // `textAsBefore`: the box shows the text that it showed when the run began.
    void EndRun(bool textAsBefore);

  private:
    QPlainTextEdit& box_;
    bool running_ = false;
    bool runWrote_ = false;
};

}  // namespace zarventa
