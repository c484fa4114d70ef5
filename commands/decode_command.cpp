#include "commands/decode_command.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "codec/pixel_grid.h"
#include "codec/pixel_symbol_code.h"
#include "codec/symbol_alphabet.h"
#include "codec/walk_extent.h"
#include "commands/dialog_texts.h"
#include "commands/keyword_check.h"
#include "commands/protected_commands.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

// One symbol read from the walk, as one code unit: the symbol itself, kLineBreakRead for
// the line break, or kNothingRead for a reading without a symbol (0, 27.33 or 27.67).
// Neither marker is a symbol of the alphabet.
//
// No Encode writes a reading without a symbol on its walk: every pixel it embeds holds
// a code value, skipped characters take no pixel, and positions outside the picture
// read the invalid colour, which holds a symbol. Such a reading before the terminator
// therefore means that there is no message for this keyword.
constexpr char16_t kLineBreakRead = u'\n';
constexpr char16_t kNothingRead = 0;

char16_t SymbolFor(double reading) {
    if (reading == LineBreakCodeValue()) {
        return kLineBreakRead;
    }
    return SymbolOf(reading).value_or(kNothingRead);
}

// The last symbols read, as many as the terminator has, oldest first: a symbol, "0" for a
// line break, or kNothingRead (also for a slot not yet filled).
class SymbolWindow {
  public:
    void Push(char16_t read) {
        std::shift_left(last_.begin(), last_.end(), 1);
        last_.back() = read == kLineBreakRead ? u'0' : read;
    }
    bool HoldsTerminator() const {
        return std::u16string_view(last_.data(), last_.size()) == texts::kTerminator;
    }

  private:
    std::array<char16_t, texts::kTerminator.size()> last_{};
};

// Reads symbols along the walk, one per call.
class WalkReader {
  public:
    WalkReader(const PixelAccess& carrier, double step)
        : grid_(carrier), step_(step), pixelCount_(grid_.PixelCount()) {}

    char16_t Next() {
        position_ = PixelGrid::NextPosition(position_, step_, pixelCount_);
        return SymbolFor(ReadCodeValue(grid_.ReadChannelsAtIndex(position_)));
    }

  private:
    PixelGrid grid_;
    double step_;
    float pixelCount_;
    double position_ = 0;
};

// A terminator can only end among the walk's first new positions and the symbols after
// them that complete it.
std::uint64_t SymbolLimit(double step, const PixelAccess& carrier) {
    return SymbolsBeforeNothingNew(step, PixelGrid(carrier).PixelCount()) +
           (texts::kTerminator.size() - 1);
}

enum class LookAhead { kTerminator, kNone, kCancelled, kAbandoned };

// What the look-ahead read, kept so that the visible decode need not read the pixels
// again; up to a bound, past which the visible decode reads the walk itself.
struct ReadAhead {
    static constexpr std::size_t kMaxKept = std::size_t{1} << 22;
    std::u16string symbols;
    bool complete = true;
};

// Follows the walk ahead, without showing anything, to learn whether a terminator
// comes at all: a wrong keyword on a large picture would otherwise fill the message
// box with millions of symbols first. Yields now and then so Cancel and Exit work.
LookAhead LookForTerminator(CommandHost& host, double step, std::uint64_t limit, ReadAhead& kept) {
    constexpr std::uint64_t kSymbolsBetweenYields = 1 << 16;
    WalkReader reader(host.Pixels(), step);
    SymbolWindow window;
    for (std::uint64_t read = 1; read <= limit; ++read) {
        const char16_t symbol = reader.Next();
        if (symbol == kNothingRead) {
            return LookAhead::kNone;
        }
        if (kept.complete) {
            if (kept.symbols.size() < ReadAhead::kMaxKept) {
                kept.symbols += symbol;
            } else {
                kept = {{}, false};
            }
        }
        window.Push(symbol);
        if (window.HoldsTerminator()) {
            return LookAhead::kTerminator;
        }
        if (read % kSymbolsBetweenYields == 0) {
            if (host.YieldToPendingEvents() == AfterYield::kAbandon) {
                return LookAhead::kAbandoned;
            }
            if (host.State().cancelFlag == kFlagSet) {
                return LookAhead::kCancelled;
            }
        }
    }
    return LookAhead::kNone;
}

// While verifying, the Encode command reports the cancel itself.
DecodeOutcome CancellationExit(CommandHost& host) {
    if (host.State().verifyingFlag != kFlagSet) {
        host.ShowDialog({Tr(texts::kDecodingCancelled), {}, false});
    }
    return DecodeOutcome::kCancelled;
}

// The message box keeps what it held: nothing was read that could replace it.
DecodeOutcome NoMessageExit(CommandHost& host) {
    if (host.State().verifyingFlag != kFlagSet) {
        host.ShowDialog({Tr(texts::kNoHiddenMessage), {}, false});
    }
    return DecodeOutcome::kNoMessage;
}

DecodeOutcome TerminatorExit(CommandHost& host) {
    const std::u16string text(host.MessageText());
    const std::size_t terminator = texts::kTerminator.size();
    const std::size_t keep = text.size() >= terminator ? text.size() - terminator : 0;
    host.SetMessageText(std::u16string_view(text).substr(0, keep));
    host.SetMessageSelection(0, 0);
    if (host.State().verifyingFlag != kFlagSet) {
        host.ShowDialog({Tr(texts::kDecodingComplete), {}, false});
    }
    return DecodeOutcome::kTerminatorFound;
}

}  // namespace

DecodeOutcome DecodeCommand(CommandHost& host) {
    const std::optional<double> step = CheckKeywordAndSetStep(host);
    if (!step) {
        return DecodeOutcome::kKeyInvalid;
    }
    OperationState& state = host.State();
    state.cancelFlag = kFlagClear;
    const std::uint64_t limit = SymbolLimit(*step, host.Pixels());

    ReadAhead readAhead;
    switch (LookForTerminator(host, *step, limit, readAhead)) {
        case LookAhead::kTerminator:
            break;
        case LookAhead::kNone:
            return NoMessageExit(host);
        case LookAhead::kCancelled:
            return CancellationExit(host);
        case LookAhead::kAbandoned:
            return DecodeOutcome::kAbandoned;
    }

    // A protected message is opened rather than shown: its Base64 is no message.
    if (readAhead.complete && state.verifyingFlag != kFlagSet) {
        const std::u16string_view found =
            std::u16string_view(readAhead.symbols)
                .substr(0, readAhead.symbols.size() - texts::kTerminator.size());
        if (const auto opened = OpenProtectedMessage(host, found)) {
            return *opened;
        }
    }

    // The message as the walk gives it, appended symbol by symbol to the emptied box:
    // replayed from the look-ahead, which ends at the terminator, or read from the walk
    // again when the look-ahead could not keep it all.
    host.SetMessageText(u"");
    const bool replay = readAhead.complete;
    WalkReader reader(host.Pixels(), state.step);
    SymbolWindow window;
    const std::uint64_t symbols = replay ? readAhead.symbols.size() : limit;
    for (std::uint64_t read = 0; read < symbols; ++read) {
        if (state.cancelFlag == kFlagSet) {
            return CancellationExit(host);
        }
        if (host.YieldToPendingEvents() == AfterYield::kAbandon) {
            return DecodeOutcome::kAbandoned;
        }
        const char16_t symbol =
            replay ? readAhead.symbols[static_cast<std::size_t>(read)] : reader.Next();
        window.Push(symbol);
        if (symbol == kLineBreakRead) {
            host.AppendToMessage(kLineBreak);
            continue;
        }
        if (symbol == kNothingRead) {
            break;  // only if the picture changed since the look-ahead
        }
        host.AppendToMessage(std::u16string_view(&symbol, 1));
        if (window.HoldsTerminator()) {
            return TerminatorExit(host);
        }
    }
    return state.cancelFlag == kFlagSet ? CancellationExit(host) : NoMessageExit(host);
}

}  // namespace zarventa
