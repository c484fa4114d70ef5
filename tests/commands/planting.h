#pragma once

// Writes readings straight into a carrier along the walk of a step, to build carriers
// that the encoder itself would never write.

#include <string_view>

#include "codec/pixel_grid.h"
#include "codec/symbol_alphabet.h"
#include "codec/symbol_embedder.h"

namespace zarventa::testing {

// A character that stands for a pixel whose reading has no symbol (0).
inline constexpr char16_t kNoSymbol = u'\x01';

inline void PlantSymbols(CarrierImage& carrier, double step, std::u16string_view symbols) {
    const PixelGrid grid(carrier);
    double position = 0;
    for (const char16_t symbol : symbols) {
        position = PixelGrid::NextPosition(position, step, grid.PixelCount());
        const PixelXY xy = grid.IndexToXY(position);
        if (symbol == kNoSymbol) {
            WritePixel(carrier, xy, {28, 100, 101});
        } else {
            const double value = *CodeValueOf(std::u16string_view(&symbol, 1));
            WritePixel(carrier, xy, SymbolEmbedder(value, grid.ReadChannels(xy)));
        }
    }
}

}  // namespace zarventa::testing
