#pragma once

// How much a text read from a walk looks like a message someone wrote, rather than the
// symbols that a run of pixels gives by chance.

#include <cstdint>
#include <string_view>

namespace zarventa {

// The sum, over the message's symbols (a line break counts as one), of log2(81 p), where p
// is the symbol's share in ordinary written text (lower-case letters by their English
// frequency, spaces, some capitals, digits and punctuation) and 1/81 its share in pixels
// read at random. So a symbol as common as chance scores 0, a letter e or a space about
// +3, a rare mark about -5. A symbol equal to the two before it scores at most -2, which
// sinks the long runs of one symbol that a flat area reads. An empty message scores 0.
double MessageScore(std::u16string_view message);

// How much more likely a text is as a message someone wrote than as chance symbols,
// in bits: people write prose (MessageScore), any characters (a password, a code: as
// likely as chance), or a protected envelope (EnvelopeStructureBits), with the shares
// 0.45, 0.45 and 0.1. So a text never scores below log2(0.45), about -1.2.
double TextBits(std::u16string_view message);

// The evidence that `reading` is a protected envelope rather than chance symbols, in
// bits, or a negative infinity when it has not the envelope's shape: standard padded
// Base64 that begins "WlYB" and is at least as long as the envelope's header and tag.
// The one place that knows the envelope's shape; a fuller check of the header can
// replace its test.
double EnvelopeStructureBits(std::u16string_view reading);

// The least evidence, in bits, from which one of `exactReadings` readings counts as
// written rather than chance. Under chance, a reading reaches b bits of a likelihood ratio
// with a probability of at most 2^-b; the threshold log2(exactReadings) + 7 keeps the
// expected number of chance readings called written below 1/128, and never below 16 bits.
double WrittenThresholdBits(std::uint64_t exactReadings);

}  // namespace zarventa
