// Decode of arbitrary small pictures with arbitrary keywords: it must end by itself.
//
// Input, front to back (missing bytes read as 0):
//   byte 0   width - 1, modulo 48      byte 1   height - 1, modulo 48
//   byte 2   keyword length, modulo 24, then that many bytes, one character each (Latin-1)
//   byte     the yield at which Cancel is pressed, 0 for none
//   the rest the pixels' red, green and blue, repeated from the start as often as needed
//
// Checks: DecodeCommand returns, having yielded no more often than the walk's bound
// allows (one yield a symbol up to the bound, and one every 65536 symbols of its
// look-ahead), and leaving every pixel as it was. Without a cancel, its outcome and text are those
// of a plain reading of the walk, one position after the other, for twice the pixel count plus ten
// symbols, up to the first reading without a symbol; where that finds no terminator, the message
// box keeps its text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "codec/pixel_grid.h"
#include "codec/pixel_symbol_code.h"
#include "codec/symbol_alphabet.h"
#include "codec/walk_extent.h"
#include "commands/decode_command.h"
#include "commands/testing/fake_host.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace zarventa;
using fuzz::Check;

struct PlainReading {
    bool terminator = false;
    std::u16string text;
};

// The walk read symbol by symbol, as the decode describes it, with positions checked
// against the picture by integer arithmetic.
PlainReading ReadWalk(const CarrierImage& carrier, double step, std::uint64_t symbols) {
    const auto width = static_cast<std::int64_t>(carrier.Width());
    const std::int64_t count = width * carrier.Height();
    const float pixelCount = PixelGrid(carrier).PixelCount();
    PlainReading reading;
    std::array<char16_t, 3> window{};  // the last three symbols; '0' for a line break
    double position = 0;
    for (std::uint64_t i = 0; i < symbols; ++i) {
        position = PixelGrid::NextPosition(position, step, pixelCount);
        Colour colour = kInvalidColour;
        if (position >= 0 && position < static_cast<double>(count)) {
            const auto index = static_cast<std::int64_t>(position);
            colour = carrier.ColourAt(index % width, index / width);
        }
        const double value = ReadCodeValue(ChannelsOf(colour));
        window = {window[1], window[2], u'0'};
        if (value == LineBreakCodeValue()) {
            reading.text += u"\r\n";
            continue;
        }
        const std::optional<char16_t> symbol = SymbolOf(value);
        if (!symbol) {
            return reading;  // a reading that no encoder writes: there is no message
        }
        window[2] = *symbol;
        reading.text += *symbol;
        if (window == std::array<char16_t, 3>{u'*', u'*', u'*'}) {
            reading.terminator = true;
            reading.text.erase(reading.text.end() - 3, reading.text.end());
            return reading;
        }
    }
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input({data, size});
    const int width = 1 + input.Byte() % 48;
    const int height = 1 + input.Byte() % 48;
    const std::u16string keyword = input.Latin1(input.Byte() % 24);
    const int cancelAtYield = input.Byte();

    test_support::FakeHost host;
    host.carrier = fuzz::PictureFromBytes(width, height, input.Remaining());
    host.keyword = keyword;
    host.message = u"before";
    if (cancelAtYield != 0) {
        host.onYield = [cancelAtYield](test_support::FakeHost& self, int yield) {
            if (yield == cancelAtYield) {
                self.state.cancelFlag = kFlagSet;
            }
            return AfterYield::kGoOn;
        };
    }

    const CarrierImage before = host.carrier;
    const DecodeOutcome outcome = DecodeCommand(host);
    Check(host.carrier == before, "decoding writes no pixel");
    Check(host.dialogs.size() == 1, "one dialog");
    if (outcome == DecodeOutcome::kKeyInvalid) {
        Check(host.yields == 0 && host.message == u"before", "a refused keyword changes nothing");
        return 0;
    }
    const double step = host.state.step;
    const float pixelCount = PixelGrid(host.carrier).PixelCount();
    const std::uint64_t bound = SymbolsBeforeNothingNew(step, pixelCount) + 2;
    Check(static_cast<std::uint64_t>(host.yields) <= bound + bound / 65536,
          "no more yields than the walk's bound");
    if (cancelAtYield != 0) {
        Check(outcome != DecodeOutcome::kAbandoned, "a cancel is no exit");
        return 0;
    }
    const PlainReading plain =
        ReadWalk(host.carrier, step, 2 * static_cast<std::uint64_t>(pixelCount) + 10);
    Check((outcome == DecodeOutcome::kTerminatorFound) == plain.terminator,
          "a terminator exactly when the plain reading meets one");
    Check(plain.terminator ? host.message == plain.text : host.message == u"before",
          "the message that the plain reading gives, or the box as it was");
    return 0;
}
