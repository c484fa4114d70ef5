#pragma once

// Saving a carrier as a 24-bit bitmap by the exact bytes of the file's name, through an
// atomic replace (atomic_replace.h). No Qt here, so that the command line can save
// without it.

#include <string>

#include "codec/carrier_image.h"
#include "files/file_result.h"

namespace zarventa {

FileOutcome SaveBitmapFile(const CarrierImage& carrier, const std::string& path);

// Writes the bitmap to `fd` as it goes (a pipe, say), without the atomic replace.
FileOutcome WriteBitmapTo(const CarrierImage& carrier, int fd);

// "there is no picture to save", for a carrier without pixels.
std::string NothingToSaveText();

}  // namespace zarventa
