#include "commands/walk_readings.h"

#include <algorithm>
#include <thread>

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

WalkReadings::WalkReadings(const CarrierImage& pixels, unsigned threads,
                           const std::atomic<bool>* cancel) {
    const float count = PixelGrid(pixels).PixelCount();
    const auto walkCount = static_cast<std::uint64_t>(count);
    const std::uint64_t trueCount =
        static_cast<std::uint64_t>(pixels.Width()) * static_cast<std::uint64_t>(pixels.Height());
    readings_.resize(walkCount);
    classes_.resize(walkCount / 4 + 1);
    const ReadingIndex outside = ReadingOf(kInvalidColour);
    const ReadingIndex asterisk = Asterisk();
    std::atomic<std::uint64_t> asterisks{0};
    std::atomic<std::uint64_t> unwritten{0};
    // Pieces of a million positions take a few milliseconds: the cancel is seen soon.
    constexpr std::uint64_t kPiece = std::uint64_t{1} << 20;
    // Each thread's range starts at a multiple of four, so that no two share a byte of
    // the classes.
    const auto readRange = [&](std::uint64_t from, std::uint64_t to) {
        std::uint64_t found = 0;
        std::uint64_t unread = 0;
        for (std::uint64_t start = from; start < to; start += kPiece) {
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
                break;
            }
            const std::uint64_t end = std::min(to, start + kPiece);
            for (std::uint64_t i = start; i < end; ++i) {
                const ReadingIndex reading =
                    i < trueCount ? ReadingOf(pixels.ColourAtIndex(i)) : outside;
                readings_[i] = reading;
                const std::uint8_t walkClass =
                    reading == kUnwritten ? kWalkEnds
                                          : (reading == asterisk ? kWalkAsterisk : kWalkGoesOn);
                classes_[i >> 2] =
                    static_cast<std::uint8_t>(classes_[i >> 2] | (walkClass << ((i & 3U) << 1)));
                found += reading == asterisk ? 1 : 0;
                unread += reading == kUnwritten ? 1 : 0;
            }
        }
        asterisks += found;
        unwritten += unread;
    };
    const unsigned parts = std::max(1u, threads);
    {
        std::vector<std::jthread> workers;
        const auto boundary = [&](unsigned part) {
            return part == parts ? walkCount : walkCount * part / parts / 4 * 4;
        };
        for (unsigned part = 1; part < parts; ++part) {
            workers.emplace_back(readRange, boundary(part), boundary(part + 1));
        }
        readRange(0, boundary(1));
    }
    asterisks_ = asterisks.load();
    unwritten_ = unwritten.load();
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
