#pragma once

// The window as the host of the Encode and Decode commands: an adapter onto the session
// document, whose picture the commands work on and whose message mirror they read and
// write. They do so many times per symbol, so the host brings
// the message box, the length counter, the caption and the views of the picture up to date
// only when events are handed to the toolkit, and when a command ends.

#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "codec/carrier_image.h"
#include "commands/command_host.h"
#include "ui/message/message_box_edits.h"
#include "ui/message/message_box_writer.h"
#include "ui/message/message_mirror.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace zarventa {

class EventYield;
class MessageDialogs;
class SessionDocument;

struct HostWidgets {
    QWidget* window = nullptr;
    QLineEdit* keywordBox = nullptr;
    QPlainTextEdit* messageBox = nullptr;
    QLabel* lengthCounter = nullptr;
};

class WindowCommandHost final : public CommandHost {
  public:
    // The commands work on `session`'s picture and message.
    WindowCommandHost(HostWidgets widgets, SessionDocument& session, MessageDialogs& dialogs,
                      EventYield& eventYield);

    OperationState& State() override { return state_; }
    PixelAccess& Pixels() override;

    std::u16string KeywordText() const override;
    void SetKeywordSelection(std::size_t start, std::size_t length) override;

    std::size_t MessageLength() const override { return message_.Length(); }
    std::u16string MessageSlice(std::size_t start, std::size_t length) const override {
        return message_.Slice(start, length);
    }
    std::u16string_view MessageText() const override { return message_.Text(); }
    void SetMessageText(std::u16string_view text) override { message_.Set(text); }
    void AppendToMessage(std::u16string_view piece) override { message_.Append(piece); }
    void ExchangeMessageText(std::u16string& text) override { message_.Exchange(text); }
    void SetMessageSelection(std::size_t start, std::size_t length) override {
        message_.Select(start, length);
    }

    void BeforePixelWrite(std::size_t index) override;
    void SetProgress(EncodingProgress progress) override;
    void ShowDialog(const Dialog& dialog) override;
    [[nodiscard]] AfterYield YieldToPendingEvents() override;

    // On a thread of its own, handing events over meanwhile, the caption saying what goes
    // on; the caption is given back afterwards.
    AsideEnd RunAside(std::u16string_view activity, std::function<void()> work) override;

    std::u16string DecimalSeparator() const override;

    // The window's side.

    const std::u16string& Message() const { return message_.Text(); }
    // The message with what the box does not show yet.
    const MessageMirror& Mirror() const { return message_; }
    // Replaces the message and shows it at once.
    void ReplaceMessage(std::u16string_view text);
    // The user changed the message box: the mirror takes its text.
    void TakeMessageFromBox();
    // Brings everything on screen up to date with what a command left.
    void ShowAll();
    // Around a command's run: the user's undo history takes the run's net change as one
    // step.
    void BeginRun();
    void EndRun();
    // With Function > Protect Message With Keyword on, the length counter shows how many
    // symbols the message's envelope takes.
    void CountEnvelope(bool on);
    QString LengthCounterText() const;

  private:
    enum class MessageShowing { kAlways, kWhenCheap };
    void ShowPending(MessageShowing messageShowing);
    bool MessageShowIsCheapNow() const;
    // Hands events over until `done` (when there is one) is set, or a cancel or close.
    AsideEnd WaitHandingEventsOver(const std::shared_ptr<std::atomic<bool>>& done);
    void ShowMessage();
    void ShowSelection();
    // The session's run is left behind: nothing more is shown.
    bool Abandoned() const;

    HostWidgets widgets_;
    SessionDocument& session_;
    MessageDialogs& dialogs_;
    EventYield& eventYield_;
    OperationState state_;
    MessageMirror& message_;  // the session's
    MessageBoxWriter boxWriter_;
    // What the user changed in the box since the mirror last took it.
    MessageBoxEdits boxEdits_;
    // What the message box shows, in the mirror's form.
    std::u16string boxText_;
    // What it showed when the running command began, kept from the run's first write
    // into the box: set once the run has written.
    std::optional<std::u16string> runStartText_;
    // The progress that the caption does not show yet.
    std::optional<EncodingProgress> unshownProgress_;
    bool countEnvelope_ = false;
    // Set when the last work run aside has ended.
    std::shared_ptr<std::atomic<bool>> asideDone_;
    // Set while the host itself writes into the message box.
    bool writingBox_ = false;
    QElapsedTimer sinceMessageShown_;
    qint64 messageShowCostNs_ = 0;
};

}  // namespace zarventa
