#pragma once

// The search without keyword as both front ends run it: every walk's reading, then a
// short keyword for each likely message, found within a time budget.

#include <optional>
#include <string>
#include <vector>

#include "commands/message_search.h"

namespace zarventa {

struct FoundMessage {
    SearchCandidate candidate;
    // A keyword of at most eight characters whose decode reads this message, when one
    // was found in time.
    std::optional<std::u16string> keyword;
};

struct FoundMessages {
    std::uint64_t pixelCount = 0;
    std::vector<FoundMessage> likely;       // best first
    std::vector<SearchCandidate> unlikely;  // best first, as many as the search keeps
    std::uint64_t unlikelyCount = 0;
    bool cancelled = false;
};

// Looks for each likely message's keyword for at most two seconds, ten for all.
FoundMessages FindHiddenMessages(const CarrierImage& picture, const SearchControl& control = {});

}  // namespace zarventa
