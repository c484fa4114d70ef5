// A round trip: an arbitrary picture and an arbitrary message of alphabet symbols that
// fits the walk are hidden by one Encode pass that verifies, and Decode gives the
// message back.
//
// Input, front to back (missing bytes read as 0):
//   byte 0   width - 1, modulo 48      byte 1   height - 1, modulo 48
//   byte 2   keyword length, modulo 24, then that many bytes, one character each (Latin-1)
//   byte     message length in symbols, then one byte a symbol: alphabet entry (byte
//            modulo 81) + 1; the line-break entry becomes CR LF, so there is no lone CR
//   the rest the pixels' red, green and blue, repeated from the start as often as needed
//
// Inputs that do not fit are skipped: a keyword without a step, a message with "***"
// inside or "*" at its end, more characters plus three than the pixel count, or more
// symbols plus three than the walk's distinct positions inside the picture.
//
// Checks: Encode ends with "Encoding Complete!" after one pass (retry count 0), with
// one yield a symbol in the pass and in its verification; only the pixels at the
// walk's first positions change, none by more than 29 in a channel. Decode then gives
// the message back with "Decoding Complete!".

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "codec/keyword_stride.h"
#include "codec/pixel_grid.h"
#include "codec/symbol_alphabet.h"
#include "codec/walk_extent.h"
#include "commands/decode_command.h"
#include "commands/dialog_texts.h"
#include "commands/encode_command.h"
#include "fuzz/fuzz_input.h"
#include "tests/commands/fake_host.h"

namespace {

using namespace zarventa;
using fuzz::Check;

struct Message {
    std::u16string text;
    std::size_t symbols = 0;
};

Message MessageFromBytes(std::span<const std::uint8_t> bytes) {
    const auto& entries = SymbolAlphabet::Entries();
    Message message;
    for (const std::uint8_t byte : bytes) {
        const char16_t symbol = entries[byte % entries.size()].symbol;
        message.text += symbol == u'\r' ? std::u16string(kLineBreak) : std::u16string(1, symbol);
        ++message.symbols;
    }
    return message;
}

bool Fits(const Message& message, double step, const CarrierImage& carrier) {
    const std::u16string& text = message.text;
    if (text.find(u"***") != std::u16string::npos || (!text.empty() && text.back() == u'*')) {
        return false;
    }
    const double pixelCount = PixelGrid(carrier).PixelCount();
    return static_cast<double>(text.size() + 3) <= pixelCount &&
           message.symbols + 3 <= DistinctPositionsInside(step, carrier);
}

// The running indexes of the walk's first `symbols` positions.
std::set<std::int64_t> WalkPositions(double step, const CarrierImage& carrier,
                                     std::size_t symbols) {
    const float pixelCount = PixelGrid(carrier).PixelCount();
    std::set<std::int64_t> positions;
    double position = 0;
    for (std::size_t i = 0; i < symbols; ++i) {
        position = PixelGrid::NextPosition(position, step, pixelCount);
        positions.insert(static_cast<std::int64_t>(position));
    }
    return positions;
}

void CheckChangedPixels(const CarrierImage& before, const CarrierImage& after,
                        const std::set<std::int64_t>& walk) {
    const std::int32_t width = before.Width();
    for (std::int32_t y = 0; y < before.Height(); ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const Colour old = before.ColourAt(x, y);
            const Colour now = after.ColourAt(x, y);
            if (old == now) {
                continue;
            }
            Check(walk.contains(std::int64_t{y} * width + x), "only the walk's pixels change");
            Check(std::abs(RedOf(old) - RedOf(now)) <= 29 &&
                      std::abs(GreenOf(old) - GreenOf(now)) <= 29 &&
                      std::abs(BlueOf(old) - BlueOf(now)) <= 29,
                  "no channel moves by more than 29");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input({data, size});
    const int width = 1 + input.Byte() % 48;
    const int height = 1 + input.Byte() % 48;
    const std::u16string keyword = input.Latin1(input.Byte() % 24);
    const Message message = MessageFromBytes(input.Bytes(input.Byte()));

    testing::FakeHost host;
    host.carrier = fuzz::PictureFromBytes(width, height, input.Remaining());
    if (keyword.size() < 4) {
        return 0;
    }
    const std::optional<double> step = KeywordStride(keyword).step;
    if (!step || !Fits(message, *step, host.carrier)) {
        return 0;
    }
    host.keyword = keyword;
    host.message = message.text;
    const CarrierImage before = host.carrier;

    Check(EncodeCommand(host) == EncodeOutcome::kComplete, "the message verifies");
    Check(host.state.retryCount == 0, "in one pass");
    Check(host.DialogTexts() == std::vector{std::u16string(texts::kEncodingComplete)},
          "Encoding Complete! alone");
    Check(host.message == message.text && host.state.verifyingFlag == kFlagClear,
          "the message box keeps the message");
    const int hidden = static_cast<int>(message.symbols) + 3;
    Check(host.yields == (hidden + 1) + hidden, "one yield a symbol, encoding and verifying");
    CheckChangedPixels(before, host.carrier,
                       WalkPositions(*step, before, static_cast<std::size_t>(hidden)));

    host.message = u"something else";
    host.dialogs.clear();
    Check(DecodeCommand(host) == DecodeOutcome::kTerminatorFound, "the terminator is found");
    Check(host.message == message.text, "the message comes back");
    Check(host.DialogTexts() == std::vector{std::u16string(texts::kDecodingComplete)},
          "Decoding Complete! alone");
    return 0;
}
