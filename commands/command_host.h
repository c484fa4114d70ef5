#pragma once

// What the Encode and Decode commands take from the program that runs them: the
// window, or the command-line front end.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "codec/pixel_access.h"
#include "commands/operation_state.h"

namespace zarventa {

// A modal message window with a text and an OK button. An empty title stands for the
// application's title, "Zarventa".
struct Dialog {
    std::u16string text;
    std::u16string title;
    bool informationIcon = false;
    friend bool operator==(const Dialog&, const Dialog&) = default;
};

// How far an Encode pass has come: characters of the message text consumed, of its
// length. The caption shows it as ProgressCaption writes it, with the host's decimal
// separator.
struct EncodingProgress {
    std::size_t consumed = 0;
    std::size_t length = 0;
    friend bool operator==(const EncodingProgress&, const EncodingProgress&) = default;
};

// How work run aside from the command (RunAside) ended.
enum class AsideEnd {
    kDone,
    // Cancel Current Operation came first: the work may still be running, and the
    // command must not read what it writes.
    kCancelled,
    // The program is ending, as for AfterYield::kAbandon.
    kAbandoned,
};

// What a command does after it has yielded to pending events.
enum class AfterYield {
    kGoOn,
    // The program is ending (Exit, or the window closed): the command stops where it
    // is, with no further change and no dialog.
    kAbandon,
};

class CommandHost {
  public:
    virtual ~CommandHost() = default;

    virtual OperationState& State() = 0;
    // The carrier's pixels: the window's picture, or a picture file that the command line
    // reads and writes in place.
    virtual PixelAccess& Pixels() = 0;

    virtual std::u16string KeywordText() const = 0;
    // The keyword box's selection; the keyword stride leaves it on the last character
    // it looked up.
    virtual void SetKeywordSelection(std::size_t start, std::size_t length) = 0;

    // The message text, with CR LF line breaks; lengths and positions count UTF-16 code
    // units. Every change must reach the host (it keeps the length counter).
    virtual std::size_t MessageLength() const = 0;
    // Up to `length` characters from `start`; fewer where the text ends.
    virtual std::u16string MessageSlice(std::size_t start, std::size_t length) const = 0;
    // The whole text, valid until the message next changes: a long message is not copied.
    virtual std::u16string_view MessageText() const = 0;
    virtual void SetMessageText(std::u16string_view text) = 0;
    virtual void AppendToMessage(std::u16string_view piece) = 0;
    // The message becomes `text`, and `text` the message it replaced: a change of the
    // whole text that copies nothing.
    virtual void ExchangeMessageText(std::u16string& text) = 0;
    virtual void SetMessageSelection(std::size_t start, std::size_t length) = 0;

    // Pixel `index` of the carrier (counted row by row, inside it) is about to be
    // written: a host that shows what changed keeps its colour.
    virtual void BeforePixelWrite(std::size_t /*index*/) {}

    // Comes once per symbol: a host keeps the numbers and writes the caption text only
    // when it shows it.
    virtual void SetProgress(EncodingProgress progress) = 0;
    virtual void ShowDialog(const Dialog& dialog) = 0;
    [[nodiscard]] virtual AfterYield YieldToPendingEvents() = 0;

    // Runs `work`, a long step that touches nothing of the host's (a key derivation), while
    // `activity` says what is going on. The window runs it on a thread of its own and keeps
    // handling events meanwhile; `work` therefore owns everything it uses, since after a
    // cancel it may finish after the call has returned.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): an override moves it to a thread.
    virtual AsideEnd RunAside(std::u16string_view /*activity*/, std::function<void()> work) {
        work();
        return AsideEnd::kDone;
    }

    // The Encode command's proof: whether the text read back is the text it hid.
    virtual bool ReadBackMatches(std::u16string_view readBack, std::u16string_view hidden) {
        return readBack == hidden;
    }

    // The decimal separator of the user's locale, for the progress caption.
    virtual std::u16string DecimalSeparator() const = 0;
};

}  // namespace zarventa
