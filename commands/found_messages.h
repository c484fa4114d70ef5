#pragma once

// The search without keyword as both front ends run it: every walk's reading, then a
// short keyword for each reading shown, found on every core within a time budget.

#include <optional>
#include <string>
#include <vector>

#include "commands/message_search.h"

namespace zarventa {

// How many readings that could be chance are shown when no reading counts as written,
// and get a keyword.
inline constexpr std::size_t kShownChanceReadings = 5;

struct FoundMessage {
    SearchCandidate candidate;
    // A keyword of at most eight characters whose decode reads this message, when one
    // was found in time.
    std::optional<std::u16string> keyword;
};

struct FoundMessages {
    std::uint64_t pixelCount = 0;
    std::uint64_t exactCount = 0;  // every exact reading, written or chance
    double writtenFromBits = 0;
    std::vector<FoundMessage> likely;    // written, best first
    std::vector<FoundMessage> unlikely;  // could be chance, best first; the first
                                         // kShownChanceReadings with keywords looked for
    std::uint64_t unlikelyCount = 0;
    bool cancelled = false;

    // Whether some walk reads to a terminator: only when none does is there no message.
    bool AnyReading() const { return exactCount > 0; }
};

// Looks for the keyword of each written reading and of the best few others for at most
// two seconds each, ten for all.
FoundMessages FindHiddenMessages(const CarrierImage& picture, const SearchControl& control = {});

}  // namespace zarventa
