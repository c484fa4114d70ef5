#pragma once

// The formats other than bitmaps, read by Qt's readers as LoadPictureFromBytes reads them.

#include "files/other_picture_formats.h"

namespace zarventa {

const OtherPictureFormats& QtPictureFormats();

// A source that always finds them, for programs that link Qt anyway.
OtherFormatsLookup QtPictureFormatsLookup();

}  // namespace zarventa
