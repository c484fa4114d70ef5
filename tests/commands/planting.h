#pragma once

// Writes readings straight into a carrier along the walk of a step, to build carriers
// that the encoder itself would never write.

#include <string_view>

#include "codec/embed_symbol.h"
#include "codec/pixel_grid.h"
#include "codec/symbol_alphabet.h"

namespace zarventa::test_support {

// Characters that stand for pixels whose reading has no symbol: 0, 27.33 and 27.67.
inline constexpr char16_t kReadsZero = u'\x01';
inline constexpr char16_t kReads27_33 = u'\x02';
inline constexpr char16_t kReads27_67 = u'\x03';

inline void PlantSymbols(CarrierImage& carrier, double step, std::u16string_view symbols) {
    const PixelGrid grid(carrier);
    double position = 0;
    for (const char16_t symbol : symbols) {
        position = PixelGrid::NextPosition(position, step, grid.PixelCount());
        const PixelXY xy = grid.IndexToXY(position);
        switch (symbol) {
            case kReadsZero:
                WritePixel(carrier, xy, {28, 100, 101});
                break;
            case kReads27_33:
                WritePixel(carrier, xy, {27, 30, 32});
                break;
            case kReads27_67:
                WritePixel(carrier, xy, {27, 31, 33});
                break;
            default:
                const double value = *CodeValueOf(std::u16string_view(&symbol, 1));
                WritePixel(carrier, xy, EmbedSymbol(value, grid.ReadChannels(xy)));
        }
    }
}

}  // namespace zarventa::test_support
