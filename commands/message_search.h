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
    // The evidence that the reading was written rather than read by chance, in bits:
    // pixelBits + textBits, the ranking of the search.
    double score = 0;
    // What the walk's pixels say (PixelEvidence), summed over every symbol read.
    double pixelBits = 0;
    // What the text says (TextBits).
    double textBits = 0;
};

// How many readings below the written threshold a search keeps, unless told otherwise.
inline constexpr std::size_t kKeptUnlikelyReadings = 100;
// How many written readings a search keeps at most (a picture with more holds few other
// than chance).
inline constexpr std::size_t kKeptWrittenReadings = 1000;

struct SearchControl {
    unsigned threads = 0;                             // 0: one per core
    const std::atomic<bool>* cancel = nullptr;        // set to stop the search
    std::atomic<std::uint64_t>* stepsDone = nullptr;  // progress, out of the pixel count
    std::size_t keptUnlikely = kKeptUnlikelyReadings;
};

struct SearchResult {
    std::uint64_t pixelCount = 0;  // N: the steps tried are 0 to N - 1
    // Every walk that reads to a terminator through pixels an Encode could have written.
    std::uint64_t exactCount = 0;
    // The score from which a reading counts as written (WrittenThresholdBits).
    double writtenFromBits = 0;
    // The written readings, best first (at most kKeptWrittenReadings).
    std::vector<SearchCandidate> likely;
    // The exact readings below the threshold, which could be chance, best first; at most
    // SearchControl::keptUnlikely are kept, unlikelyCount counts them all.
    std::vector<SearchCandidate> unlikely;
    std::uint64_t unlikelyCount = 0;
    bool cancelled = false;
};

// Reads the walk of every step from 0 to N - 1 as the Decode command does, until it
// meets a pixel that no Encode writes (no message there) or the terminator (an exact
// reading), and scores every exact reading.
SearchResult SearchHiddenMessages(const CarrierImage& picture, const SearchControl& control = {});

// The number of threads a search uses for `requested` (0: one per core).
unsigned SearchThreads(unsigned requested);

}  // namespace zarventa
