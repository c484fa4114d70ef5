#pragma once

// The check of a keyword that both commands start with: its step, or why it is refused;
// and the keyword given when there is none.

#include <cstddef>
#include <optional>
#include <string_view>

#include "commands/command_host.h"

namespace zarventa {

// The keyword that the window starts with, and that zarventa-cli takes when it is given
// none.
inline constexpr std::u16string_view kDefaultKeyword = u"Tamik";

// What the keyword check found: the step, or the text that refuses the keyword.
struct KeywordCheck {
    std::optional<double> step;
    std::u16string_view refusal;  // empty when there is a step
    bool tooShort = false;
    // 0-based index of the last keyword character that the stride looked up; nothing
    // was looked up for a keyword that is too short.
    std::optional<std::size_t> lastLookedUp;
};

// A keyword shorter than four characters, or one whose formula has no finite value,
// is refused.
KeywordCheck CheckKeyword(std::u16string_view keyword);

// The keyword check that both commands start with: refuses a keyword shorter than
// four characters or without a usable step, with its dialog, before anything else
// changes. Otherwise stores the step in the operation state and gives it.
std::optional<double> CheckKeywordAndSetStep(CommandHost& host);

}  // namespace zarventa
