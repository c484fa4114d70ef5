// The keyword stride on arbitrary text, and the walk that its step gives.
//
// Input: the keyword as UTF-16LE, two bytes a code unit (a last odd byte is dropped),
// so every code unit, lone surrogates included, can occur.
//
// Checks: a keyword under four characters has no step; a step is a finite whole number;
// the keyword selection stays inside the keyword; the fifth to seventh characters of a
// keyword of eight or more without line breaks do not change the step. With the step,
// on a few small pictures: the walk maps every position to a column and row that name
// it again, and the count of distinct positions inside the picture that the round-trip
// target relies on equals a count by brute force; the symbol bound of the walk is
// at most the pixel count.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "codec/carrier_image.h"
#include "codec/keyword_stride.h"
#include "codec/pixel_grid.h"
#include "codec/symbol_alphabet.h"
#include "codec/walk_extent.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace zarventa;
using fuzz::Check;

std::u16string Utf16Le(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }
    return text;
}

bool HasLineBreakCharacter(std::u16string_view keyword) {
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        const std::optional<double> value = CodeValueOf(keyword.substr(i, 1));
        if (value && *value == LineBreakCodeValue()) {
            return true;
        }
    }
    return false;
}

// Distinct positions inside the picture before the walk repeats one or leaves, by
// following the walk itself (pictures small enough that N is exact).
std::uint64_t DistinctPositionsByWalking(double step, const CarrierImage& carrier) {
    const double count = static_cast<double>(carrier.Width()) * carrier.Height();
    std::set<double> seen;
    double position = 0;
    for (;;) {
        position = PixelGrid::NextPosition(position, step, static_cast<float>(count));
        if (position < 0 || position >= count || !seen.insert(position).second) {
            return seen.size();
        }
    }
}

void CheckWalk(double step, const CarrierImage& carrier) {
    const PixelGrid grid(carrier);
    const float count = grid.PixelCount();
    Check(SymbolsBeforeNothingNew(step, count) <= static_cast<std::uint64_t>(count),
          "the walk's symbol bound is at most the pixel count");
    Check(DistinctPositionsInside(step, carrier) == DistinctPositionsByWalking(step, carrier),
          "distinct positions inside as the walk visits them");
    double position = 0;
    for (int k = 0; k < 8; ++k) {
        position = PixelGrid::NextPosition(position, step, count);
        const PixelXY xy = grid.IndexToXY(position);
        if (position < 0) {
            Check(xy.x == position && xy.y == 0, "a negative index lies left of row 0");
        } else {
            Check(xy.x >= 0 && xy.x < carrier.Width() && xy.y >= 0, "a column inside the row");
            Check(xy.y * carrier.Width() + xy.x == position || std::isinf(position) ||
                      position > 0x1p52,
                  "column and row name the index");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string keyword = Utf16Le(data, size);
    const KeywordStrideResult stride = KeywordStride(keyword);
    if (keyword.size() < 4) {
        Check(!stride.step, "no step under four characters");
        return 0;
    }
    Check(stride.lastLookedUp < keyword.size(), "the selection stays inside the keyword");
    if (!stride.step) {
        return 0;
    }
    const double step = *stride.step;
    Check(std::isfinite(step) && step == std::floor(step), "a finite whole step");

    if (keyword.size() >= 8 && !HasLineBreakCharacter(keyword)) {
        std::u16string changed = keyword;
        changed.replace(4, 3, u"\U0001F600:");  // a surrogate pair and a colon: no code values
        Check(KeywordStride(changed).step == stride.step, "positions 5 to 7 unused from 8 on");
    }

    static const CarrierImage kPictures[] = {CarrierImage(1, 1), CarrierImage(20, 15),
                                             CarrierImage(7, 3), CarrierImage(64, 64)};
    for (const CarrierImage& picture : kPictures) {
        CheckWalk(step, picture);
    }
    return 0;
}
