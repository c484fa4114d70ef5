#pragma once

// What a decode with a step reads, walked symbol by symbol with the codec's own reading
// rules and nothing else: the reference that the search of every step must agree with,
// for its tests and its fuzzer.

#include <cstdint>
#include <optional>
#include <string>

#include "codec/carrier_image.h"
#include "codec/pixel_grid.h"
#include "codec/pixel_symbol_code.h"
#include "codec/symbol_alphabet.h"
#include "codec/walk_extent.h"

namespace zarventa::test_support {

// The message up to its "***", or nothing when the walk meets a pixel that no Encode
// leaves behind (a reading without a symbol, or a smallest channel shared with another:
// the embedding makes the carrying channel strictly the smallest) or no "***" comes
// before the walk reads nothing new.
inline std::optional<std::u16string> ReferenceDecode(const CarrierImage& carrier, double step) {
    const PixelGrid grid(carrier);
    const float count = grid.PixelCount();
    const std::uint64_t limit = SymbolsBeforeNothingNew(step, count) + 2;
    std::u16string text;
    double position = 0;
    int asterisks = 0;
    for (std::uint64_t read = 0; read < limit; ++read) {
        position = PixelGrid::NextPosition(position, step, count);
        const Channels channels = grid.ReadChannelsAtIndex(position);
        const CarryingChoice carrying = CarryingChannel(channels);
        if (carrying.m >= carrying.p || carrying.m >= carrying.q) {
            return std::nullopt;
        }
        const double reading = ReadCodeValue(channels);
        if (reading == LineBreakCodeValue()) {
            text += kLineBreak;
            asterisks = 0;
            continue;
        }
        const std::optional<char16_t> symbol = SymbolOf(reading);
        if (!symbol) {
            return std::nullopt;
        }
        text += *symbol;
        asterisks = *symbol == u'*' ? asterisks + 1 : 0;
        if (asterisks == 3) {
            return text.substr(0, text.size() - 3);
        }
    }
    return std::nullopt;
}

}  // namespace zarventa::test_support
