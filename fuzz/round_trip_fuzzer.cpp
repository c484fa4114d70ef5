// A round trip: an arbitrary picture, keyword and message go to one Encode, which either
// refuses them before it changes anything or hides the message in one pass that
// verifies; Decode then gives the message back.
//
// Input, front to back (missing bytes read as 0):
//   byte 0   width - 1, modulo 48      byte 1   height - 1, modulo 48
//   byte 2   keyword length, modulo 24, then that many bytes, one character each (Latin-1)
//   byte     message length in characters, then one byte a character: below 243, alphabet
//            entry (byte modulo 81) + 1, the line-break entry becoming CR LF; from 243 on,
//            one of 13 characters that cannot come back as written (kTroublesome)
//   the rest the pixels' red, green and blue, repeated from the start as often as needed
//
// Checks: Encode is refused exactly when a plain reference says that the message cannot
// read back (a keyword without a step, a character without a code value, "***" inside,
// "*" at the end, a lone CR, more characters plus three than the pixel count, or, for a
// message that is not empty, more symbols plus three than the walk's distinct positions
// inside the picture, counted by following the walk). A refusal shows the text of
// FirstEncodeRefusal alone and leaves the picture, the message box and the flags as they
// were, byte for byte. Otherwise Encode ends with "Encoding Complete!" after one pass
// (retry count 0), with one yield a symbol in the pass and in its verification; only the
// pixels at the walk's first positions change, none by more than 29 in a channel. Decode
// then gives the message back with "Decoding Complete!".

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "codec/keyword_stride.h"
#include "codec/pixel_grid.h"
#include "codec/symbol_alphabet.h"
#include "commands/decode_command.h"
#include "commands/dialog_texts.h"
#include "commands/encode_command.h"
#include "commands/encode_refusal.h"
#include "commands/testing/fake_host.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace zarventa;
using fuzz::Check;

// Characters that an Encode must refuse, alone or in their place.
constexpr std::u16string_view kTroublesome[] = {
    u"\r",     u"\n",     u":",          u"\t",     u"\u00e9", u"\u20ac", u"\u201c",
    u"\u00a0", u"\u200b", u"\U0001F600", u"\xD800", u"#",      u"&",
};
constexpr std::uint8_t kFirstTroublesomeByte = 243;
static_assert(256 - kFirstTroublesomeByte == std::size(kTroublesome));

struct Message {
    std::u16string text;
    std::size_t symbols = 0;
    bool hideable = true;  // every character has a code value and no CR stands alone
};

Message MessageFromBytes(std::span<const std::uint8_t> bytes) {
    const auto& entries = SymbolAlphabet::Entries();
    Message message;
    for (const std::uint8_t byte : bytes) {
        if (byte >= kFirstTroublesomeByte) {
            message.text += kTroublesome[byte - kFirstTroublesomeByte];
            message.hideable = false;
            continue;
        }
        const char16_t symbol = entries[byte % entries.size()].symbol;
        message.text += symbol == u'\r' ? std::u16string(kLineBreak) : std::u16string(1, symbol);
        ++message.symbols;
    }
    return message;
}

struct Walk {
    std::uint64_t distinct = 0;
    bool leaves = false;
};

// Follows the walk until it repeats a position or leaves the picture (pictures small
// enough that the pixel count is exact).
Walk FollowWalk(double step, const CarrierImage& carrier) {
    const double count = static_cast<double>(carrier.Width()) * carrier.Height();
    std::set<double> seen;
    double position = 0;
    for (;;) {
        position = PixelGrid::NextPosition(position, step, static_cast<float>(count));
        if (position < 0 || position >= count) {
            return {seen.size(), true};
        }
        if (!seen.insert(position).second) {
            return {seen.size(), false};
        }
    }
}

bool CanReadBack(const Message& message, double step, const CarrierImage& carrier) {
    const std::u16string& text = message.text;
    if (!message.hideable || text.find(u"***") != std::u16string::npos ||
        (!text.empty() && text.back() == u'*')) {
        return false;
    }
    const double pixelCount = PixelGrid(carrier).PixelCount();
    if (static_cast<double>(text.size() + 3) > pixelCount) {
        return false;
    }
    const Walk walk = FollowWalk(step, carrier);
    if (message.symbols + 3 <= walk.distinct) {
        return true;
    }
    return message.symbols == 0 && !walk.leaves;  // "***" on fewer pixels still reads back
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

    test_support::FakeHost host;
    host.carrier = fuzz::PictureFromBytes(width, height, input.Remaining());
    host.keyword = keyword;
    host.message = message.text;
    const CarrierImage before = host.carrier;
    const std::optional<double> step =
        keyword.size() < 4 ? std::nullopt : KeywordStride(keyword).step;
    const bool readsBack = step && CanReadBack(message, *step, before);

    const EncodeOutcome outcome = EncodeCommand(host);
    if (!readsBack) {
        Check(outcome == EncodeOutcome::kKeyInvalid || outcome == EncodeOutcome::kMessageRefused ||
                  outcome == EncodeOutcome::kTooSmall ||
                  outcome == EncodeOutcome::kWalkLeavesPicture ||
                  outcome == EncodeOutcome::kTooManySymbols,
              "what cannot read back is refused");
        const std::optional<EncodeRefusal> refusal =
            FirstEncodeRefusal(keyword, message.text, before);
        Check(refusal && host.DialogTexts() == std::vector{refusal->text},
              "the refusal's text alone");
        Check(host.carrier == before, "a refusal leaves the picture as it was");
        Check(host.message == message.text && host.state.verifyingFlag == kFlagClear &&
                  host.state.retryCount == 0,
              "a refusal leaves the message and the flags as they were");
        Check(host.captions.empty() && host.yields == 0, "a refusal shows no progress");
        return 0;
    }

    Check(outcome == EncodeOutcome::kComplete, "the message verifies");
    Check(FirstEncodeRefusal(keyword, message.text, before) == std::nullopt,
          "no refusal for what verifies");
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
