// The reader of protected messages on arbitrary hidden text, and sealing arbitrary bytes.
//
// Input: the hidden text, one character per byte.
//
// Checks: the reader never asks for more than the safe limits and never crashes; what it
// calls an envelope begins "WlYB", is Base64 that encodes back to the same text and has
// room for the header and the tag; the text read as UTF-16 gives the same answer. An
// envelope with cheap limits is opened with a fixed keyword (the seeds hold one that it
// opens): whatever comes out has the size the header promised. The input's bytes, as a
// message, seal into an envelope that the reader accepts and that opens to them again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/protected_commands.h"
#include "commands/protected_envelope.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace zarventa;
using fuzz::Check;

constexpr std::string_view kKeyword = "fuzz keyword";
constexpr ArgonLimits kCheap{1, 8};

void CheckReading(std::string_view text) {
    const EnvelopeReading reading = ReadEnvelope(text);
    const std::u16string wide(text.begin(), text.end());
    Check(ReadEnvelope(std::u16string_view(wide)).kind == reading.kind,
          "the UTF-16 text reads the same");
    if (reading.kind == EnvelopeKind::kNone) {
        return;
    }
    Check(text.starts_with(kEnvelopeStart), "an envelope begins WlYB");
    if (reading.kind == EnvelopeKind::kDamaged) {
        return;
    }
    const ArgonLimits limits = reading.header.limits;
    Check(limits.opslimit >= 1 && limits.opslimit <= kMaxOpslimit, "opslimit within bounds");
    Check(limits.memlimitKiB >= 8 && limits.memlimitKiB <= kMaxMemlimitKiB,
          "memlimit within bounds");
    Check(reading.sealed.size() == kEnvelopeHeaderBytes + reading.messageBytes + kEnvelopeTagBytes,
          "room for the header and the tag");
    Check(Base64Text(reading.sealed) == text, "one text for one envelope");
    Check(EnvelopeSymbols(reading.messageBytes) == text.size(), "the envelope's length");
    if (limits.opslimit <= 2 && limits.memlimitKiB <= 64) {
        const auto key = DeriveEnvelopeKey(kKeyword, reading.header);
        Check(key.has_value(), "cheap limits derive a key");
        if (const auto opened = OpenEnvelope(reading, *key)) {
            Check(opened->size() == reading.messageBytes, "the promised size");
        }
    }
}

void CheckSealing(std::string_view message) {
    const EnvelopeHeader header = NewEnvelopeHeader(kCheap);
    const auto key = DeriveEnvelopeKey(kKeyword, header);
    Check(key.has_value(), "a key for cheap limits");
    const std::string text = SealEnvelope(message, header, *key);
    const EnvelopeReading reading = ReadEnvelope(text);
    Check(reading.kind == EnvelopeKind::kEnvelope, "a sealed message reads as an envelope");
    Check(text.find("***") == std::string::npos, "no terminator inside");
    const auto opened = OpenEnvelope(reading, *key);
    Check(opened && opened->View() == message, "it opens to the message");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckReading(text);
    CheckSealing(text);
    return 0;
}
