#pragma once

// What decides the walks at every position of a picture, worked out once into two bits a
// position, so that a search over all steps looks it up instead of splitting channels
// again; the readings themselves are worked out again for the few walks that read a
// message.

#include <atomic>
#include <cstdint>
#include <string>

#include "codec/carrier_image.h"
#include "codec/huge_pages.h"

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
    // walk does. The picture must outlive the readings.
    WalkReadings(const CarrierImage& pixels, unsigned threads,
                 const std::atomic<bool>* cancel = nullptr);

    // The pixel count N of the walk: W x H in single precision.
    std::uint64_t Count() const { return count_; }
    // The reading at a position from 0 to Count() - 1.
    ReadingIndex At(std::uint64_t position) const;
    // What decides a walk, four positions a byte (a quarter of the table, so that the
    // walks of a whole search find it in the processor's caches): kWalkEnds for a pixel
    // that no Encode writes, kWalkAsterisk, or kWalkGoesOn for any other symbol.
    static constexpr std::uint8_t kWalkEnds = 0;
    static constexpr std::uint8_t kWalkAsterisk = 1;
    static constexpr std::uint8_t kWalkGoesOn = 2;
    std::uint8_t WalkClass(std::uint64_t position) const {
        return static_cast<std::uint8_t>(
            (classes_.Data()[position >> 2] >> ((position & 3U) << 1)) & 3U);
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
    const CarrierImage& pixels_;
    std::uint64_t count_ = 0;
    std::uint64_t trueCount_ = 0;
    HugePageBytes classes_;
    std::uint64_t asterisks_ = 0;
    std::uint64_t unwritten_ = 0;
};

// The reading of one colour, as ReadCodeValue gives it, as an alphabet place, or
// kUnwritten for a colour that no Encode leaves behind.
ReadingIndex ReadingOf(Colour colour);

// The walk class (WalkReadings::kWalkEnds, kWalkAsterisk or kWalkGoesOn) of
// ReadingOf(colour) for a colour of a picture (0x00BBGGRR), without working out the
// reading.
std::uint8_t WalkClassOf(Colour colour);

}  // namespace zarventa
