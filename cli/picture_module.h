#pragma once

// Qt's picture readers live in a module of their own (zarventa-pictures.so), so that
// zarventa-cli loads Qt only when a picture is no bitmap. The module is looked for in
// the program's private library folder, found from the program's own place, and beside
// the program (in the build tree).

#include "files/other_picture_formats.h"

// The one symbol the module exports; its number changes with OtherPictureFormats, so that
// a module built for another interface is refused rather than called.
#define ZARVENTA_PICTURE_MODULE_ENTRY "zarventa_other_picture_formats_2"

namespace zarventa::cli {

// Loads the module the first time; later calls give the same answer.
OtherFormatsLookup LoadPictureModule();

}  // namespace zarventa::cli
