#pragma once

// Finds hidden messages without the keyword: the keyword only chooses the step of the
// walk, and a picture of N pixels has at most N different walks, so every one of them
// can be read. A candidate is exactly what a decode with a keyword of that step gives.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "codec/carrier_image.h"

namespace zarventa {

struct SearchCandidate {
    // The step modulo the pixel count, 0 to N - 1: the walk visits k x step mod N.
    std::uint64_t step = 0;
    // The message as a decode shows it (CR LF line breaks), without the terminator.
    std::u16string message;
    // The symbols the walk reads up to and with the terminator (a line break is one).
    std::uint64_t symbolsRead = 0;
    // How much the message looks like text someone wrote (MessageScore).
    double score = 0;
};

// How many readings below the likely score a search keeps, unless told otherwise.
inline constexpr std::size_t kKeptUnlikelyReadings = 100;

struct SearchControl {
    unsigned threads = 0;                             // 0: one per core
    const std::atomic<bool>* cancel = nullptr;        // set to stop the search
    std::atomic<std::uint64_t>* stepsDone = nullptr;  // progress, out of the pixel count
    std::size_t keptUnlikely = kKeptUnlikelyReadings;
};

struct SearchResult {
    std::uint64_t pixelCount = 0;  // N: the steps tried are 0 to N - 1
    // The readings that score at least kLikelyMessageScore, best first.
    std::vector<SearchCandidate> likely;
    // Exact readings below that score (flat areas, chance runs of "***"), best first; at
    // most SearchControl::keptUnlikely are kept, unlikelyCount counts them all.
    std::vector<SearchCandidate> unlikely;
    std::uint64_t unlikelyCount = 0;
    bool cancelled = false;
};

// Reads the walk of every step from 0 to N - 1 until it meets a reading without a symbol
// (no message there) or the terminator (a candidate), as the Decode command does.
SearchResult SearchHiddenMessages(const CarrierImage& picture, const SearchControl& control = {});

// The number of threads a search uses for `requested` (0: one per core).
unsigned SearchThreads(unsigned requested);

}  // namespace zarventa
