// The search without keyword: a random message hidden with a random keyword in a random
// picture is found at its step, and every reading the search reports is exactly what a
// decode of its step reads, and no step that it leaves out reads a message.
//
// Input, front to back (missing bytes read as 0), as for the round trip:
//   byte 0   width - 1, modulo 40      byte 1   height - 1, modulo 40
//   byte 2   keyword length, modulo 24, then that many bytes, one character each (Latin-1)
//   byte     message length in symbols, then one byte a symbol: alphabet entry (byte
//            modulo 81) + 1, the line-break entry becoming CR LF
//   the rest the pixels' red, green and blue, repeated from the start as often as needed
//
// A message that the Encode command refuses (keyword without a step, "***" inside, too
// long for the walk) is not hidden; the search's readings are checked all the same.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "codec/keyword_stride.h"
#include "codec/symbol_alphabet.h"
#include "codec/testing/reference_decode.h"
#include "commands/encode_command.h"
#include "commands/message_search.h"
#include "commands/testing/fake_host.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace zarventa;
using fuzz::Check;
using test_support::ReferenceDecode;

std::u16string MessageFromBytes(std::span<const std::uint8_t> bytes) {
    const auto& entries = SymbolAlphabet::Entries();
    std::u16string text;
    for (const std::uint8_t byte : bytes) {
        const char16_t symbol = entries[byte % entries.size()].symbol;
        text += symbol == u'\r' ? std::u16string(kLineBreak) : std::u16string(1, symbol);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input({data, size});
    const int width = 1 + input.Byte() % 40;
    const int height = 1 + input.Byte() % 40;
    const std::u16string keyword = input.Latin1(input.Byte() % 24);
    const std::u16string message = MessageFromBytes(input.Bytes(input.Byte()));

    test_support::FakeHost host;
    host.carrier = fuzz::PictureFromBytes(width, height, input.Remaining());
    host.keyword = keyword;
    host.message = message;
    const bool hidden = EncodeCommand(host) == EncodeOutcome::kComplete;

    const SearchResult result =
        SearchHiddenMessages(host.carrier, {.threads = 2, .keptUnlikely = SIZE_MAX});
    Check(!result.cancelled && result.unlikely.size() == result.unlikelyCount,
          "every reading is kept");
    std::map<std::uint64_t, std::u16string> found;
    for (const auto* list : {&result.likely, &result.unlikely}) {
        for (const SearchCandidate& candidate : *list) {
            Check(found.emplace(candidate.step, candidate.message).second, "one reading a step");
        }
    }
    for (std::uint64_t step = 0; step < result.pixelCount; ++step) {
        const std::optional<std::u16string> decoded =
            ReferenceDecode(host.carrier, static_cast<double>(step));
        const auto at = found.find(step);
        Check(decoded ? at != found.end() && at->second == *decoded : at == found.end(),
              "the readings are exactly what a decode of each step reads");
    }
    Check(!hidden || result.pixelCount > 0, "a hidden message lies in pixels the search reads");
    if (hidden && result.pixelCount > 0) {
        const double step = *KeywordStride(keyword).step;
        const auto residue = static_cast<std::uint64_t>(step) % result.pixelCount;
        const auto at = found.find(residue);
        Check(at != found.end() && at->second == message, "the hidden message is found");
    }
    return 0;
}
