#pragma once

// What every position of the walk reads, worked out once for a whole picture into one
// byte a position, so that a search over all steps looks each reading up instead of
// splitting channels again.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "codec/carrier_image.h"

namespace zarventa {

// A reading as its place in the alphabet: k (1 to 81) for the code value k/3, and
// kUnwritten for a pixel that no Encode leaves behind: one whose reading has no symbol
// (0, 27.33 and 27.67), or whose smallest channel is shared with another channel (the
// embedding always makes the carrying channel strictly the smallest).
using ReadingIndex = std::uint8_t;
inline constexpr ReadingIndex kUnwritten = 0;

class WalkReadings {
  public:
    // Reads every position from 0 to the single-precision pixel count less one, on
    // `threads` threads, until `cancel` is set. Positions past the picture's true pixel
    // count (the single-precision count can be larger) read the invalid colour, as the
    // walk does.
    WalkReadings(const CarrierImage& pixels, unsigned threads,
                 const std::atomic<bool>* cancel = nullptr);

    // The pixel count N of the walk: W x H in single precision.
    std::uint64_t Count() const { return readings_.size(); }
    ReadingIndex At(std::uint64_t position) const { return readings_[position]; }
    const ReadingIndex* Data() const { return readings_.data(); }
    // What decides a walk, four positions a byte (a quarter of the table, so that the
    // walks of a whole search find it in the processor's caches): kWalkEnds for a pixel
    // that no Encode writes, kWalkAsterisk, or kWalkGoesOn for any other symbol.
    static constexpr std::uint8_t kWalkEnds = 0;
    static constexpr std::uint8_t kWalkAsterisk = 1;
    static constexpr std::uint8_t kWalkGoesOn = 2;
    std::uint8_t WalkClass(std::uint64_t position) const {
        return static_cast<std::uint8_t>((classes_[position >> 2] >> ((position & 3U) << 1)) & 3U);
    }

    // How many positions read an asterisk: without any, no walk reads a terminator.
    std::uint64_t AsteriskCount() const { return asterisks_; }
    // How many positions read kUnwritten.
    std::uint64_t UnwrittenCount() const { return unwritten_; }

    // The symbols that a decode appends for these readings: the symbol, CR LF for the line
    // break.
    static void AppendSymbol(ReadingIndex reading, std::u16string& text);

    static ReadingIndex Asterisk();
    static ReadingIndex LineBreak();
    static bool IsWritten(ReadingIndex reading) { return reading >= 1 && reading <= 81; }

  private:
    std::vector<ReadingIndex> readings_;
    std::vector<std::uint8_t> classes_;
    std::uint64_t asterisks_ = 0;
    std::uint64_t unwritten_ = 0;
};

// The reading of one colour, as ReadCodeValue gives it, as an alphabet place, or
// kUnwritten for a colour that no Encode leaves behind.
ReadingIndex ReadingOf(Colour colour);

}  // namespace zarventa
