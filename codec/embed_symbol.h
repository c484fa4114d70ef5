#pragma once

#include "codec/pixel_grid.h"

namespace zarventa {

// Changes a pixel's channels (each 0 to 255) so that ReadCodeValue gives back
// `codeValue`, one of the alphabet's 81 code values. The carrying channel becomes
// strictly the smallest, and no channel moves by more than 29.
Channels EmbedSymbol(double codeValue, Channels channels);

}  // namespace zarventa
