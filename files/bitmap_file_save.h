#pragma once

// Writing a picture as a 24-bit bitmap (EncodeBitmap's file) without Qt: to a path
// through an atomic replace, or to an open descriptor such as standard output.

#include <string>

#include "codec/carrier_image.h"

namespace zarventa {

struct FileSaveResult {
    bool saved = false;
    std::string error;  // when not saved: why, in lower case without a full stop
};

// The file at `path` (exactly these bytes, whatever the locale) is replaced only once the
// whole picture is written; on any failure it stays as it was.
FileSaveResult SaveBitmapFile(const CarrierImage& carrier, const std::string& path);

// Writes the bitmap to `fd` as it goes (a pipe, say).
FileSaveResult WriteBitmapTo(const CarrierImage& carrier, int fd);

}  // namespace zarventa
