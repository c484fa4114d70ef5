#include "commands/walk_readings.h"

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "codec/pixel_grid.h"
#include "codec/pixel_symbol_code.h"
#include "codec/symbol_alphabet.h"

namespace zarventa {
namespace {

// The place in the alphabet whose code value is `value`; the alphabet's entry k holds
// k/3 written with two decimals.
ReadingIndex PlaceOf(double value) {
    const auto& entries = SymbolAlphabet::Entries();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].codeValue == value) {
            return static_cast<ReadingIndex>(k + 1);
        }
    }
    return kUnwritten;
}

}  // namespace

ReadingIndex ReadingOf(Colour colour) {
    // m + 0.33 is place 3m + 1, m + 0.67 place 3m + 2 and a whole m place 3m; 0, 27.33 and
    // 27.67 fall outside 1 to 81.
    const CarryingChoice choice = CarryingChannel(ChannelsOf(colour));
    if (choice.m >= choice.p || choice.m >= choice.q) {
        return kUnwritten;
    }
    const std::int32_t whole = choice.m % 28;
    const bool pEven = IsEven(choice.p);
    const bool qEven = IsEven(choice.q);
    const std::int32_t fraction = pEven && qEven ? 1 : (!pEven && !qEven ? 2 : 0);
    const std::int32_t place = 3 * whole + fraction;
    return place >= 1 && place <= 81 ? static_cast<ReadingIndex>(place) : kUnwritten;
}

namespace {

// The walk class of a reading's place in the alphabet (0 and past 81 have no symbol).
std::uint8_t ClassOfPlace(std::int32_t place) {
    if (place < 1 || place > 81) {
        return WalkReadings::kWalkEnds;
    }
    return place == WalkReadings::Asterisk() ? WalkReadings::kWalkAsterisk
                                             : WalkReadings::kWalkGoesOn;
}

// ReadingOf's rule as a table: for a smallest channel m that no other channel shares, the
// class by m and by how many of the other two channels are odd (place 3 (m mod 28) + 1 for
// none, + 2 for both, + 0 for one).
struct ClassesBySmallest {
    ClassesBySmallest() {
        for (std::int32_t m = 0; m < 256; ++m) {
            const std::int32_t whole = m % 28;
            for (std::int32_t odd = 0; odd < 3; ++odd) {
                const std::int32_t fraction = odd == 0 ? 1 : (odd == 2 ? 2 : 0);
                const std::int32_t index = 3 * m + odd;
                classes[static_cast<std::size_t>(index)] = ClassOfPlace(3 * whole + fraction);
            }
        }
    }
    std::array<std::uint8_t, std::size_t{3} * 256> classes{};
};

const ClassesBySmallest& ClassTable() {
    static const ClassesBySmallest table;
    return table;
}

inline std::uint8_t ClassOf(Colour colour, const ClassesBySmallest& table) {
    const std::uint32_t r = colour & 0xFFU;
    const std::uint32_t g = (colour >> 8) & 0xFFU;
    const std::uint32_t b = (colour >> 16) & 0xFFU;
    const std::uint32_t m = std::min({r, g, b});
    const std::uint32_t atSmallest = static_cast<std::uint32_t>(r == m) +
                                     static_cast<std::uint32_t>(g == m) +
                                     static_cast<std::uint32_t>(b == m);
    const std::uint32_t odd = (r & 1U) + (g & 1U) + (b & 1U) - (m & 1U);
    return atSmallest > 1 ? WalkReadings::kWalkEnds : table.classes[3 * m + odd];
}

// For each byte of four classes, how many of them end a walk (low bits) and how many
// are asterisks (from bit 4).
struct CountsOfFour {
    constexpr CountsOfFour() {
        for (unsigned packed = 0; packed < 256; ++packed) {
            unsigned ends = 0;
            unsigned asterisks = 0;
            for (unsigned place = 0; place < 4; ++place) {
                const unsigned walkClass = (packed >> (2 * place)) & 3U;
                ends += walkClass == WalkReadings::kWalkEnds ? 1 : 0;
                asterisks += walkClass == WalkReadings::kWalkAsterisk ? 1 : 0;
            }
            counts[packed] = static_cast<std::uint8_t>(ends | (asterisks << 4));
        }
    }
    std::array<std::uint8_t, 256> counts{};
};

constexpr CountsOfFour kCountsOfFour;

}  // namespace

std::uint8_t WalkClassOf(Colour colour) {
    return ClassOf(colour, ClassTable());
}

WalkReadings::WalkReadings(const CarrierImage& pixels, unsigned threads,
                           const std::atomic<bool>* cancel)
    : pixels_(pixels),
      count_(static_cast<std::uint64_t>(PixelGrid(pixels).PixelCount())),
      trueCount_(static_cast<std::uint64_t>(pixels.Width()) *
                 static_cast<std::uint64_t>(pixels.Height())),
      classes_(count_ / 4 + 1) {
    const ClassesBySmallest& table = ClassTable();
    const Colour* const colours = pixels.Pixels().data();
    const std::uint8_t outside = ClassOfPlace(ReadingOf(kInvalidColour));
    const std::uint64_t inside = std::min(count_, trueCount_);
    std::uint8_t* const classes = classes_.Data();
    std::atomic<std::uint64_t> asterisks{0};
    std::atomic<std::uint64_t> unwritten{0};
    // Pieces of a million positions take a millisecond or two: the cancel is seen soon.
    constexpr std::uint64_t kPiece = std::uint64_t{1} << 20;
    // Each thread's range starts at a multiple of four and writes whole bytes of the
    // classes, so that no two share one.
    const auto readRange = [&](std::uint64_t from, std::uint64_t to) {
        std::uint64_t found = 0;
        std::uint64_t unread = 0;
        const auto classAt = [&](std::uint64_t position) {
            const std::uint8_t walkClass =
                position < inside ? ClassOf(pixels.ColourAtIndex(position), table) : outside;
            found += walkClass == kWalkAsterisk ? 1 : 0;
            unread += walkClass == kWalkEnds ? 1 : 0;
            return walkClass;
        };
        std::uint64_t start = from;
        for (; start < to; start += kPiece) {
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
                break;
            }
            const std::uint64_t end = std::min(to, start + kPiece);
            std::uint64_t i = start;
            // Four pixels of the picture a byte, counted by the byte's value afterwards.
            for (; i + 4 <= end && i + 4 <= inside; i += 4) {
                const Colour* const four = colours + i;
                const auto packed = static_cast<std::uint8_t>(
                    ClassOf(four[0], table) | (ClassOf(four[1], table) << 2) |
                    (ClassOf(four[2], table) << 4) | (ClassOf(four[3], table) << 6));
                classes[i >> 2] = packed;
                const std::uint8_t counts = kCountsOfFour.counts[packed];
                unread += counts & 7U;
                found += counts >> 4;
            }
            for (; i < end; i += 4) {
                std::uint8_t packed = 0;
                for (std::uint64_t j = i; j < end && j < i + 4; ++j) {
                    packed = static_cast<std::uint8_t>(packed | (classAt(j) << ((j & 3U) << 1)));
                }
                classes[i >> 2] = packed;
            }
        }
        // Cancelled: the rest is never walked, but is not left unset.
        if (start < to) {
            std::fill(classes + (start >> 2), classes + ((to + 3) >> 2), std::uint8_t{0});
        }
        asterisks += found;
        unwritten += unread;
    };
    const unsigned parts = std::max(1u, threads);
    {
        std::vector<std::jthread> workers;
        const auto boundary = [&](unsigned part) {
            return part == parts ? count_ : count_ * part / parts / 4 * 4;
        };
        for (unsigned part = 1; part < parts; ++part) {
            workers.emplace_back(readRange, boundary(part), boundary(part + 1));
        }
        readRange(0, boundary(1));
    }
    // The byte past the last position, when the count is a multiple of four.
    if (count_ % 4 == 0) {
        classes[count_ >> 2] = 0;
    }
    asterisks_ = asterisks.load();
    unwritten_ = unwritten.load();
}

ReadingIndex WalkReadings::At(std::uint64_t position) const {
    return ReadingOf(position < trueCount_ ? pixels_.ColourAtIndex(position) : kInvalidColour);
}

void WalkReadings::AppendSymbol(ReadingIndex reading, std::u16string& text) {
    if (reading == LineBreak()) {
        text += kLineBreak;
    } else if (IsWritten(reading)) {
        text += SymbolAlphabet::Entries()[reading - 1U].symbol;
    }
}

ReadingIndex WalkReadings::Asterisk() {
    static const ReadingIndex asterisk = PlaceOf(AsteriskCodeValue());
    return asterisk;
}

ReadingIndex WalkReadings::LineBreak() {
    static const ReadingIndex lineBreak = PlaceOf(LineBreakCodeValue());
    return lineBreak;
}

}  // namespace zarventa
