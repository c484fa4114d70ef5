#include "commands/pixel_evidence.h"

#include <algorithm>
#include <cmath>

#include "codec/pixel_grid.h"
#include "codec/pixel_symbol_code.h"

namespace zarventa {
namespace {

// An Encode moves the carrying value to the nearest value of the code's whole part
// modulo 28: a shift of -14 to 14 levels, each about as likely.
constexpr int kShift = 14;
// Part of the written pixels whose residual looks as the picture's own: the shift can be
// small, and a neighbour can be written too. It keeps one pixel's evidence against writing
// at about -2.3 bits.
constexpr double kUnmovedShare = 0.2;
// Every residual counts as seen half a time, so that a small picture, with few pixels to
// learn from, gives little evidence either way.
constexpr double kPseudoCount = 0.5;
constexpr std::uint64_t kMostSamples = std::uint64_t{1} << 20;

std::int32_t ChannelOf(Colour colour, ChannelTag tag) {
    switch (tag) {
        case ChannelTag::R:
            return RedOf(colour);
        case ChannelTag::G:
            return GreenOf(colour);
        case ChannelTag::B:
            return BlueOf(colour);
    }
    return 0;
}

}  // namespace

std::size_t PixelEvidence::Bin(int residual) {
    // Residual keeps it within -kLevels to kLevels.
    const int shifted = residual + kLevels;
    return static_cast<std::size_t>(shifted);
}

PixelEvidence::PixelEvidence(const CarrierImage& picture, const WalkReadings& readings)
    : picture_(picture),
      trueCount_(static_cast<std::uint64_t>(picture.Width()) *
                 static_cast<std::uint64_t>(picture.Height())) {
    std::array<double, kBins> seen{};
    seen.fill(kPseudoCount);
    double total = kPseudoCount * kBins;
    const std::uint64_t stride = std::max<std::uint64_t>(1, trueCount_ / kMostSamples);
    for (std::uint64_t i = 0; i < trueCount_ && i < readings.Count(); i += stride) {
        // Chance readings pass only pixels that an Encode could have written.
        if (readings.WalkClass(i) != WalkReadings::kWalkEnds) {
            seen[Bin(Residual(i))] += 1;
            total += 1;
        }
    }
    std::array<double, kBins> chance{};
    for (std::size_t r = 0; r < kBins; ++r) {
        chance[r] = seen[r] / total;
    }
    // Written: the picture's residual plus the shift, spread evenly over the shifts.
    for (std::size_t r = 0; r < kBins; ++r) {
        double shifted = 0;
        for (int shift = -kShift; shift <= kShift; ++shift) {
            const auto from = static_cast<std::int64_t>(r) - shift;
            if (from >= 0 && from < static_cast<std::int64_t>(kBins)) {
                shifted += chance[static_cast<std::size_t>(from)];
            }
        }
        shifted /= 2 * kShift + 1;
        const double written = (1 - kUnmovedShare) * shifted + kUnmovedShare * chance[r];
        bits_[r] = std::log2(written / chance[r]);
    }
}

int PixelEvidence::Residual(std::uint64_t position) const {
    const auto width = static_cast<std::uint64_t>(picture_.Width());
    const std::uint64_t x = position % width;
    const std::uint64_t y = position / width;
    const Colour colour = picture_.ColourAtIndex(position);
    const ChannelTag tag = CarryingChannel(ChannelsOf(colour)).tag;
    std::int32_t sum = 0;
    std::int32_t neighbours = 0;
    const auto add = [&](std::uint64_t index) {
        sum += ChannelOf(picture_.ColourAtIndex(index), tag);
        ++neighbours;
    };
    if (x > 0) {
        add(position - 1);
    }
    if (x + 1 < width) {
        add(position + 1);
    }
    if (y > 0) {
        add(position - width);
    }
    if (position + width < trueCount_) {
        add(position + width);
    }
    if (neighbours == 0) {
        return 0;
    }
    const double mean = static_cast<double>(sum) / neighbours;
    const auto residual = static_cast<int>(std::lround(ChannelOf(colour, tag) - mean));
    return std::clamp(residual, -kLevels, kLevels);
}

double PixelEvidence::Bits(std::uint64_t position) const {
    if (position >= trueCount_) {
        return 0;
    }
    return bits_[Bin(Residual(position))];
}

}  // namespace zarventa
