#pragma once

#include <cstdint>
#include <string>

namespace zarventa {

// Flags are 16-bit integers: -1 for set, 0 for clear.
using Flag = std::int16_t;
inline constexpr Flag kFlagSet = -1;
inline constexpr Flag kFlagClear = 0;

// The state that the Encode, Decode and Cancel commands share. The window owns one,
// created zeroed.
struct OperationState {
    // The walk's step, written by the keyword stride at the start of every command.
    double step = 0;
    // Set by Cancel Current Operation; cleared by Decode as it starts and by Encode at
    // the start of every pass; tested once per symbol.
    Flag cancelFlag = kFlagClear;
    // The message as it was when Encode started, without the terminator.
    std::u16string savedMessage;
    // Set for the whole of an Encode run once its keyword check has passed: Decode then
    // ends without its completion dialog.
    Flag verifyingFlag = kFlagClear;
    // Failed verifications so far in the current or last Encode run.
    std::int16_t retryCount = 0;
};

// Cancel Current Operation: a running Encode or Decode stops at its next symbol. Nothing
// else changes; a command that starts later clears the request.
inline void RequestCancel(OperationState& state) {
    state.cancelFlag = kFlagSet;
}

}  // namespace zarventa
