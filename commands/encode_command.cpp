#include "commands/encode_command.h"

#include <cstdint>
#include <optional>

#include "codec/pixel_grid.h"
#include "codec/symbol_alphabet.h"
#include "codec/symbol_embedder.h"
#include "commands/decode_command.h"
#include "commands/dialog_texts.h"
#include "commands/keyword_step.h"
#include "commands/message_symbols.h"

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
    host.ShowDialog({std::u16string(text), {}, false});
    return outcome;
}

// Whether every symbol of the text, terminator included, lands inside the picture.
bool WalkStaysInside(const CarrierImage& carrier, double step, std::size_t symbols) {
    const PixelGrid grid(carrier);
    const float pixelCount = grid.PixelCount();
    double position = 0;
    for (std::size_t i = 0; i < symbols; ++i) {
        position = PixelGrid::NextPosition(position, step, pixelCount);
        if (!grid.ContainsIndex(position)) {
            return false;
        }
    }
    return true;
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
    CarrierImage& carrier = host.Carrier();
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
            WritePixelAtIndex(carrier, position,
                              SymbolEmbedder(*codeValue, grid.ReadChannelsAtIndex(position)));
        }
    }
}

}  // namespace

EncodeOutcome EncodeCommand(CommandHost& host) {
    const std::optional<double> step = CheckKeywordAndSetStep(host);
    if (!step) {
        return EncodeOutcome::kKeyInvalid;
    }
    OperationState& state = host.State();
    state.verifyingFlag = kFlagSet;
    state.retryCount = 0;
    const std::int32_t retryLimit = RetryLimit(host.MessageLength());
    state.savedMessage = host.MessageText();
    host.SetMessageText(WithTerminator(state.savedMessage));

    for (bool firstPass = true;; firstPass = false) {
        state.cancelFlag = kFlagClear;
        const float pixelCount = PixelGrid(host.Carrier()).PixelCount();
        if (static_cast<double>(pixelCount) < static_cast<double>(host.MessageLength())) {
            return EndRun(host, texts::kImageTooSmall, EncodeOutcome::kTooSmall);
        }
        if (firstPass &&
            !WalkStaysInside(host.Carrier(), state.step, MessageSymbolCount(host.MessageText()))) {
            return EndRun(host, texts::kKeyUnusableWithPicture, EncodeOutcome::kWalkLeavesPicture);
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
        if (verification != DecodeOutcome::kNoMessage && host.MessageText() == state.savedMessage) {
            return EndRun(host, texts::kEncodingComplete, EncodeOutcome::kComplete);
        }
        ++state.retryCount;
        host.SetMessageText(WithTerminator(state.savedMessage));
        if (state.retryCount >= retryLimit) {
            return EndRun(host, texts::kEncodingFailed, EncodeOutcome::kIntegrityFailed);
        }
    }
}

}  // namespace zarventa
