#include "commands/decode_command.h"

#include <cstdint>
#include <optional>

#include "codec/pixel_grid.h"
#include "codec/pixel_symbol_code.h"
#include "codec/symbol_alphabet.h"
#include "codec/walk_extent.h"
#include "commands/dialog_texts.h"
#include "commands/keyword_step.h"

namespace zarventa {
namespace {

// One symbol read from the walk: the line break, a symbol, or a reading without one.
struct ReadSymbol {
    bool lineBreak = false;
    std::optional<char16_t> symbol;
};

ReadSymbol SymbolFor(double reading) {
    if (reading == LineBreakCodeValue()) {
        return {true, std::nullopt};
    }
    return {false, SymbolOf(reading)};
}

// The last three symbols read, as texts: a symbol, "0" for a line break, or the empty
// text (also for a slot not yet filled). The terminator is three "*" in a row.
class SymbolWindow {
  public:
    void Push(const ReadSymbol& read) {
        oldest_ = middle_;
        middle_ = newest_;
        newest_ = read.lineBreak ? u'0' : read.symbol.value_or(kEmptyText);
    }
    bool HoldsTerminator() const { return newest_ == u'*' && middle_ == u'*' && oldest_ == u'*'; }

  private:
    static constexpr char16_t kEmptyText = 0;
    char16_t newest_ = kEmptyText;
    char16_t middle_ = kEmptyText;
    char16_t oldest_ = kEmptyText;
};

// Reads symbols along the walk, one per call.
class WalkReader {
  public:
    WalkReader(const CarrierImage& carrier, double step)
        : grid_(carrier), step_(step), pixelCount_(grid_.PixelCount()) {}

    ReadSymbol Next() {
        position_ = PixelGrid::NextPosition(position_, step_, pixelCount_);
        return SymbolFor(ReadCodeValue(grid_.ReadChannels(grid_.IndexToXY(position_))));
    }

  private:
    PixelGrid grid_;
    double step_;
    float pixelCount_;
    double position_ = 0;
};

// A terminator can only appear among the walk's first new positions plus two.
std::uint64_t SymbolLimit(double step, const CarrierImage& carrier) {
    return SymbolsBeforeNothingNew(step, PixelGrid(carrier).PixelCount()) + 2;
}

enum class LookAhead { kTerminator, kNone, kCancelled, kAbandoned };

// Follows the walk ahead, without showing anything, to learn whether a terminator
// comes at all: a wrong keyword on a large picture would otherwise fill the message
// box with millions of symbols first. Yields now and then so Cancel and Exit work.
LookAhead LookForTerminator(CommandHost& host, double step, std::uint64_t limit) {
    constexpr std::uint64_t kSymbolsBetweenYields = 1 << 16;
    WalkReader reader(host.Carrier(), step);
    SymbolWindow window;
    for (std::uint64_t read = 1; read <= limit; ++read) {
        window.Push(reader.Next());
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

DecodeOutcome CancellationExit(CommandHost& host) {
    host.ShowDialog({std::u16string(texts::kDecodingCancelled), {}, false});
    return DecodeOutcome::kCancelled;
}

DecodeOutcome NoMessageExit(CommandHost& host) {
    host.SetMessageText(u"");
    if (host.State().verifyingFlag != kFlagSet) {
        host.ShowDialog({std::u16string(texts::kNoHiddenMessage), {}, false});
    }
    return DecodeOutcome::kNoMessage;
}

DecodeOutcome TerminatorExit(CommandHost& host) {
    const std::u16string text = host.MessageText();
    const std::size_t keep = text.size() >= 3 ? text.size() - 3 : 0;
    host.SetMessageText(std::u16string_view(text).substr(0, keep));
    host.SetMessageSelection(0, 0);
    if (host.State().verifyingFlag != kFlagSet) {
        host.ShowDialog({std::u16string(texts::kDecodingComplete), {}, false});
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
    const std::uint64_t limit = SymbolLimit(*step, host.Carrier());
    host.SetMessageText(u"");

    switch (LookForTerminator(host, *step, limit)) {
        case LookAhead::kTerminator:
            break;
        case LookAhead::kNone:
            return NoMessageExit(host);
        case LookAhead::kCancelled:
            return CancellationExit(host);
        case LookAhead::kAbandoned:
            return DecodeOutcome::kAbandoned;
    }

    // The message as the walk gives it, appended symbol by symbol. The look-ahead
    // found a terminator, so the limit only guards against a carrier changed meanwhile.
    WalkReader reader(host.Carrier(), state.step);
    SymbolWindow window;
    for (std::uint64_t read = 0; read < limit; ++read) {
        if (state.cancelFlag == kFlagSet) {
            return CancellationExit(host);
        }
        if (host.YieldToPendingEvents() == AfterYield::kAbandon) {
            return DecodeOutcome::kAbandoned;
        }
        const ReadSymbol symbol = reader.Next();
        window.Push(symbol);
        if (symbol.lineBreak) {
            host.AppendToMessage(kLineBreak);
            continue;
        }
        if (symbol.symbol) {
            host.AppendToMessage(std::u16string_view(&*symbol.symbol, 1));
        }
        if (window.HoldsTerminator()) {
            return TerminatorExit(host);
        }
    }
    return state.cancelFlag == kFlagSet ? CancellationExit(host) : NoMessageExit(host);
}

}  // namespace zarventa
