#pragma once

// How much a text read from a walk looks like a message someone wrote, rather than the
// symbols that a run of pixels gives by chance.

#include <string_view>

namespace zarventa {

// The sum, over the message's symbols (a line break counts as one), of log2(81 p), where p
// is the symbol's share in ordinary written text (lower-case letters by their English
// frequency, spaces, some capitals, digits and punctuation) and 1/81 its share in pixels
// read at random. So a symbol as common as chance scores 0, a letter e or a space about
// +3, a rare mark about -5. A symbol equal to the two before it scores at most -2, which
// sinks the long runs of one symbol that a flat area reads. An empty message scores 0.
double MessageScore(std::u16string_view message);

// The score from which a reading counts as a likely message. Chance readings of a whole
// photograph stay far below it; a message of a few words is far above it.
inline constexpr double kLikelyMessageScore = 20.0;

}  // namespace zarventa
