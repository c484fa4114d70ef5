#include "ui/window/window_command_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>
#include <utility>

#include "codec/utf8_text.h"
#include "commands/progress_caption.h"
#include "commands/protected_commands.h"
#include "platform/event_yield.h"
#include "platform/message_dialogs.h"
#include "platform/qt_text.h"
#include "ui/document/session_document.h"
#include "ui/message/message_box_pieces.h"
#include "ui/message/message_box_text.h"
#include "ui/picture/picture_document.h"

namespace zarventa {
namespace {

// A long message makes the box slower to take new text (a write compares and maps the
// whole text). During a run the box is then refreshed only after the command has had
// this many times the last refresh's cost to itself, which bounds what the refreshes
// take from the run to about a tenth. A short message is still refreshed at every
// hand-over of events.
constexpr qint64 kCommandShareOfRefresh = 10;

}  // namespace

WindowCommandHost::WindowCommandHost(HostWidgets widgets, SessionDocument& session,
                                     MessageDialogs& dialogs, EventYield& eventYield)
    : widgets_(widgets),
      session_(session),
      dialogs_(dialogs),
      eventYield_(eventYield),
      message_(session.Message()),
      boxWriter_(*widgets.messageBox),
      boxEdits_(*widgets.messageBox->document()) {}

PixelAccess& WindowCommandHost::Pixels() {
    return session_.Picture().Carrier();
}

std::u16string WindowCommandHost::KeywordText() const {
    return session_.Keyword();
}

void WindowCommandHost::SetKeywordSelection(std::size_t start, std::size_t length) {
    widgets_.keywordBox->setSelection(ClampedInt(start), ClampedInt(length));
}

void WindowCommandHost::BeforePixelWrite(std::size_t index) {
    session_.Picture().BeforeWrite(index);
}

void WindowCommandHost::SetProgress(EncodingProgress progress) {
    // Called once per symbol: the caption text is written only when it is shown.
    unshownProgress_ = progress;
}

void WindowCommandHost::ShowDialog(const Dialog& dialog) {
    if (Abandoned()) {
        return;
    }
    ShowAll();
    dialogs_.Show(widgets_.window,
                  {QStringOf(dialog.text), QStringOf(dialog.title), dialog.informationIcon});
}

AfterYield WindowCommandHost::YieldToPendingEvents() {
    if (Abandoned()) {
        return AfterYield::kAbandon;
    }
    if (!eventYield_.Due()) {
        return AfterYield::kGoOn;
    }
    ShowPending(MessageShowing::kWhenCheap);
    eventYield_.ProcessPending();
    return Abandoned() ? AfterYield::kAbandon : AfterYield::kGoOn;
}

AsideEnd WindowCommandHost::RunAside(std::u16string_view activity, std::function<void()> work) {
    if (Abandoned()) {
        return AsideEnd::kAbandoned;
    }
    ShowAll();
    const QString caption = widgets_.window->windowTitle();
    widgets_.window->setWindowTitle(QStringOf(activity));
    // The window keeps painting and Cancel and Exit keep working; a cancelled derivation
    // finishes on its own and its result is dropped. One that is still finishing is waited
    // for first, so that no more than one (of 256 MiB) runs at a time.
    AsideEnd end = WaitHandingEventsOver(asideDone_);
    std::optional<std::thread> worker;
    if (end == AsideEnd::kDone) {
        asideDone_ = std::make_shared<std::atomic<bool>>(false);
        worker.emplace([work = std::move(work), done = asideDone_] {
            work();
            done->store(true);
        });
        end = WaitHandingEventsOver(asideDone_);
    }
    if (worker && end == AsideEnd::kDone) {
        worker->join();
    } else if (worker) {
        worker->detach();
    }
    if (!Abandoned()) {
        widgets_.window->setWindowTitle(caption);
    }
    return end;
}

AsideEnd WindowCommandHost::WaitHandingEventsOver(const std::shared_ptr<std::atomic<bool>>& done) {
    constexpr auto kPoll = std::chrono::milliseconds(10);
    while (done && !done->load()) {
        eventYield_.ProcessPending();
        if (Abandoned()) {
            return AsideEnd::kAbandoned;
        }
        if (state_.cancelFlag == kFlagSet) {
            return AsideEnd::kCancelled;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return AsideEnd::kDone;
}

void WindowCommandHost::CountEnvelope(bool on) {
    countEnvelope_ = on;
    widgets_.lengthCounter->setText(LengthCounterText());
}

QString WindowCommandHost::LengthCounterText() const {
    if (countEnvelope_) {
        return QString::number(EnvelopeSymbols(Utf8Length(message_.Text())));
    }
    return QString::number(message_.Length());
}

std::u16string WindowCommandHost::DecimalSeparator() const {
    return QLocale().decimalPoint().toStdU16String();
}

void WindowCommandHost::ReplaceMessage(std::u16string_view text) {
    message_.Set(text);
    ShowAll();
}

void WindowCommandHost::TakeMessageFromBox() {
    if (writingBox_) {
        boxEdits_.Forget();
        return;
    }
    // Only what changed is copied: a copy of a long message costs more than the rest of a
    // keystroke.
    if (const std::optional<MessageEdit> edit = boxEdits_.Take()) {
        ApplyEdit(boxText_, *edit);
        if (message_.TextPending()) {
            std::u16string text = boxText_;
            message_.TakeFromBox(text);
        } else {
            message_.TakeEditFromBox(*edit);
        }
    }
    widgets_.lengthCounter->setText(LengthCounterText());
}

void WindowCommandHost::ShowAll() {
    ShowPending(MessageShowing::kAlways);
}

bool WindowCommandHost::Abandoned() const {
    return session_.Run() == RunState::kAbandoned;
}

void WindowCommandHost::BeginRun() {
    runStartText_.reset();
}

void WindowCommandHost::EndRun() {
    ShowAll();
    // A run that wrote into the box and left it showing what it showed before leaves no
    // step in the undo history; a run that never wrote left the box as it was.
    if (runStartText_ && boxText_ == *runStartText_) {
        writingBox_ = true;
        boxWriter_.TakeBackLastEdit();
        writingBox_ = false;
    }
    boxEdits_.Forget();
    runStartText_.reset();
}

void WindowCommandHost::ShowPending(MessageShowing messageShowing) {
    if (unshownProgress_) {
        widgets_.window->setWindowTitle(QStringOf(ProgressCaption(
            unshownProgress_->consumed, unshownProgress_->length, DecimalSeparator())));
        unshownProgress_.reset();
    }
    if (message_.TextPending() &&
        (messageShowing == MessageShowing::kAlways || MessageShowIsCheapNow())) {
        ShowMessage();
    }
    // A selection refers to the text that the mirror holds: it waits for that text.
    if (message_.SelectionPending() && !message_.TextPending()) {
        ShowSelection();
    }
    widgets_.lengthCounter->setText(LengthCounterText());
    session_.Picture().Refresh(messageShowing == MessageShowing::kAlways);
}

bool WindowCommandHost::MessageShowIsCheapNow() const {
    return !sinceMessageShown_.isValid() ||
           sinceMessageShown_.nsecsElapsed() >= kCommandShareOfRefresh * messageShowCostNs_;
}

void WindowCommandHost::ShowMessage() {
    if (message_.Text() == boxText_) {
        // Often so when a command ends: Encode puts the message back as it found it.
        // Only the caret moves, as it would with the text set anew.
        message_.MarkTextShown();
        widgets_.messageBox->moveCursor(QTextCursor::Start);
        return;
    }
    QElapsedTimer cost;
    cost.start();
    // A run's writes after its first join the edit of the first.
    const bool running = session_.Run() != RunState::kIdle;
    writingBox_ = true;
    boxWriter_.Write(boxText_, message_.Text(), running && runStartText_.has_value());
    writingBox_ = false;
    boxEdits_.Forget();
    if (running && !runStartText_) {
        // The run's first write: what the box showed when it began is kept from now on,
        // without a copy, so that a long message costs nothing extra when a run starts.
        runStartText_ = std::move(boxText_);
    }
    boxText_ = message_.Text();
    message_.MarkTextShown();
    messageShowCostNs_ = cost.nsecsElapsed();
    sinceMessageShown_.start();
}

void WindowCommandHost::ShowSelection() {
    const std::u16string& text = message_.Text();
    const MessageSelection selection = message_.Selection();
    QTextDocument& document = *widgets_.messageBox->document();
    const std::vector<int> ends = DocumentPositionsOf(
        text, {selection.start, selection.start + selection.length}, PieceBreaksOf(document));
    QTextCursor cursor(&document);
    cursor.setPosition(ends[0]);
    cursor.setPosition(ends[1], QTextCursor::KeepAnchor);
    widgets_.messageBox->setTextCursor(cursor);
    message_.MarkSelectionShown();
}

}  // namespace zarventa
