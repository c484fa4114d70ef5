#include "commands/encode_command.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "codec/embed_symbol.h"
#include "codec/pixel_grid.h"
#include "codec/symbol_alphabet.h"
#include "commands/decode_command.h"
#include "commands/dialog_texts.h"
#include "commands/encode_refusal.h"
#include "commands/keyword_check.h"
#include "commands/message_marks.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

// 13 passes for a short message, down to 3 from 5000 characters on.
std::int32_t RetryLimit(std::size_t messageLength) {
    const auto length = static_cast<std::int64_t>(messageLength);
    return static_cast<std::int32_t>(10 / (length / 500 + 1) + 3);
}

std::u16string WithTerminator(const std::u16string& message) {
    return message + std::u16string(texts::kTerminator);
}

// Ends a run after the terminator was appended: the message box gets the saved
// message back, the verifying flag is cleared, and the outcome is shown.
EncodeOutcome EndRun(CommandHost& host, std::u16string_view text, EncodeOutcome outcome) {
    host.SetMessageText(host.State().savedMessage);
    host.State().verifyingFlag = kFlagClear;
    host.ShowDialog({Tr(text), {}, false});
    return outcome;
}

// The next symbol of the message box from character `consumed` on: a CR LF pair is the
// line break; characters without a code value are skipped. Nothing when the text ends.
std::optional<double> TakeNextSymbol(const CommandHost& host, std::size_t& consumed) {
    for (;;) {
        ++consumed;
        if (consumed > host.MessageLength()) {
            return std::nullopt;
        }
        const std::u16string selected = host.MessageSlice(consumed - 1, 2);
        if (selected == kLineBreak) {
            ++consumed;
            return LineBreakCodeValue();
        }
        if (const std::optional<double> value =
                CodeValueOf(std::u16string_view(selected).substr(0, 1))) {
            return value;
        }
    }
}

enum class PassEnd { kMessageHidden, kCancelled, kAbandoned };

// One embedding walk over the message box text, terminator included.
PassEnd HideMessage(CommandHost& host, double step) {
    OperationState& state = host.State();
    PixelAccess& carrier = host.Pixels();
    const PixelGrid grid(carrier);
    const float pixelCount = grid.PixelCount();
    double position = 0;
    std::size_t consumed = 0;
    for (;;) {
        if (state.cancelFlag == kFlagSet) {
            return PassEnd::kCancelled;
        }
        host.SetProgress({consumed, host.MessageLength()});
        if (host.YieldToPendingEvents() == AfterYield::kAbandon) {
            return PassEnd::kAbandoned;
        }
        position = PixelGrid::NextPosition(position, step, pixelCount);
        const std::optional<double> codeValue = TakeNextSymbol(host, consumed);
        if (!codeValue) {
            return PassEnd::kMessageHidden;
        }
        // A position outside the picture is refused before the first pass; should one
        // occur anyway, the picture stays unchanged there.
        if (grid.ContainsIndex(position)) {
            host.BeforePixelWrite(static_cast<std::size_t>(position));
            WritePixelAtIndex(carrier, position,
                              EmbedSymbol(*codeValue, grid.ReadChannelsAtIndex(position)));
        }
    }
}

}  // namespace

EncodeOutcome EncodeOutcomeOf(EncodeRefusalKind kind) {
    switch (kind) {
        case EncodeRefusalKind::kTooSmall:
            return EncodeOutcome::kTooSmall;
        case EncodeRefusalKind::kWalkLeavesPicture:
            return EncodeOutcome::kWalkLeavesPicture;
        case EncodeRefusalKind::kTooManySymbols:
            return EncodeOutcome::kTooManySymbols;
        case EncodeRefusalKind::kKeyBadLength:
        case EncodeRefusalKind::kKeyNoStep:
            return EncodeOutcome::kKeyInvalid;
        case EncodeRefusalKind::kUnhideableCharacter:
        case EncodeRefusalKind::kThreeAsterisks:
        case EncodeRefusalKind::kTrailingAsterisk:
        case EncodeRefusalKind::kLoneCarriageReturn:
            break;
    }
    return EncodeOutcome::kMessageRefused;
}

EncodeOutcome EncodeCommand(CommandHost& host) {
    const std::optional<double> step = CheckKeywordAndSetStep(host);
    if (!step) {
        return EncodeOutcome::kKeyInvalid;
    }
    // One pass over the message gives both its refusal and its symbols: before its first
    // symbol, a long message is read whole once and copied once (below).
    const MessageMarks marks = FindMessageMarks(host.MessageText(), 0);
    // What the message holds is refused before the flag, the box or the caption change.
    if (const auto refusing = marks.Refusing()) {
        const EncodeRefusal refusal = MarkRefusal(host.MessageText(), *refusing);
        host.ShowDialog({refusal.text, {}, false});
        return EncodeOutcomeOf(refusal.kind);
    }
    OperationState& state = host.State();
    state.verifyingFlag = kFlagSet;
    state.retryCount = 0;
    const std::int32_t retryLimit = RetryLimit(host.MessageLength());
    // The saved message and the text to hide differ by the terminator alone: one copy
    // makes both, the host taking the copy and giving its own text back.
    std::u16string withTerminator;
    withTerminator.reserve(host.MessageLength() + texts::kTerminator.size());
    withTerminator.append(host.MessageText()).append(texts::kTerminator);
    host.ExchangeMessageText(withTerminator);
    state.savedMessage = std::move(withTerminator);

    for (bool firstPass = true;; firstPass = false) {
        state.cancelFlag = kFlagClear;
        auto refusal = TooSmallRefusal(host.Pixels(), host.MessageLength());
        if (!refusal && firstPass) {
            refusal = WalkRefusal(RoomOnWalk(state.step, host.Pixels()), marks.symbols);
        }
        if (refusal) {
            return EndRun(host, refusal->text, EncodeOutcomeOf(refusal->kind));
        }

        switch (HideMessage(host, state.step)) {
            case PassEnd::kMessageHidden:
                break;
            case PassEnd::kCancelled:
                return EndRun(host, texts::kEncodingCancelled, EncodeOutcome::kCancelled);
            case PassEnd::kAbandoned:
                return EncodeOutcome::kAbandoned;
        }

        // Prove the pass by reading it back with the same keyword.
        const DecodeOutcome verification = DecodeCommand(host);
        if (verification == DecodeOutcome::kAbandoned) {
            return EncodeOutcome::kAbandoned;
        }
        if (verification == DecodeOutcome::kCancelled) {
            return EndRun(host, texts::kEncodingCancelledUnchecked,
                          EncodeOutcome::kVerificationCancelled);
        }
        if (verification == DecodeOutcome::kTerminatorFound &&
            host.ReadBackMatches(host.MessageText(), state.savedMessage)) {
            return EndRun(host, texts::kEncodingComplete, EncodeOutcome::kComplete);
        }
        ++state.retryCount;
        host.SetMessageText(WithTerminator(state.savedMessage));
        // A cancel that came while the verification read its last symbols ends the run
        // too: another pass would clear it.
        if (state.retryCount >= retryLimit || state.cancelFlag == kFlagSet) {
            return EndRun(host, texts::kEncodingFailed, EncodeOutcome::kIntegrityFailed);
        }
    }
}

}  // namespace zarventa
