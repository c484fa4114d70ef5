#pragma once

// What every position of the walk reads, worked out once for a whole picture, so that a
// search over all steps looks each reading up instead of splitting channels again.

#include <cstdint>
#include <string>
#include <vector>

#include "codec/carrier_image.h"

namespace zarventa {

// A reading as its place in the alphabet: k (1 to 81) for the code value k/3, and
// kNoSymbolReading for the readings that no symbol has (0, 27.33 and 27.67).
using ReadingIndex = std::uint8_t;
inline constexpr ReadingIndex kNoSymbolReading = 0;

class WalkReadings {
  public:
    // Reads every position from 0 to the single-precision pixel count less one, on
    // `threads` threads. Positions past the picture's true pixel count (the
    // single-precision count can be larger) read the invalid colour, as the walk does.
    WalkReadings(const CarrierImage& pixels, unsigned threads);

    // The pixel count N of the walk: W x H in single precision.
    std::uint64_t Count() const { return readings_.size(); }
    ReadingIndex At(std::uint64_t position) const { return readings_[position]; }
    const ReadingIndex* Data() const { return readings_.data(); }

    // The symbols that a decode appends for these readings: the symbol, CR LF for the line
    // break. Readings without a symbol add nothing.
    static void AppendSymbol(ReadingIndex reading, std::u16string& text);

    static ReadingIndex Asterisk();
    static ReadingIndex LineBreak();
    static bool HasSymbol(ReadingIndex reading) { return reading >= 1 && reading <= 81; }

  private:
    std::vector<ReadingIndex> readings_;
};

// The reading of one colour, as ReadCodeValue gives it, as an alphabet place.
ReadingIndex ReadingOf(Colour colour);

}  // namespace zarventa
