#pragma once

// Evidence of writing in the pixels themselves: an Encode moves the carrying channel of
// each pixel it writes by up to 14 levels (sometimes more) to hit a code, so on a picture
// whose neighbouring pixels agree, written pixels stand out from their neighbours, while
// the pixels of a walk that reads a message by chance look like any other pixel.

#include <array>
#include <cstdint>

#include "codec/carrier_image.h"
#include "commands/walk_readings.h"

namespace zarventa {

class PixelEvidence {
  public:
    // Learns the picture's own distribution of residuals (below) from up to a million of
    // its pixels that an Encode could have written.
    PixelEvidence(const CarrierImage& picture, const WalkReadings& readings);

    // log2(P(residual | written) / P(residual | chance)) for the pixel at `position`, in
    // bits: positive where the pixel stands out more than the picture's pixels do. 0 for a
    // position outside the picture.
    double Bits(std::uint64_t position) const;

    // The residual of the pixel at `position`: its carrying (smallest) channel less the
    // mean of the same channel in its four neighbours (two in a picture one pixel high or
    // wide), rounded, from -255 to 255.
    int Residual(std::uint64_t position) const;

  private:
    static constexpr int kLevels = 255;
    static constexpr std::size_t kBins = 2 * kLevels + 1;
    // The place of a residual in the tables.
    static std::size_t Bin(int residual);

    const CarrierImage& picture_;
    std::uint64_t trueCount_;
    std::array<double, kBins> bits_{};
};

}  // namespace zarventa
