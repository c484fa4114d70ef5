#pragma once

// What both picture loaders (picture_file_load.cpp without Qt, picture_file.cpp with
// Qt's readers) give back for a refused picture and for a bitmap read by our own reader.

#include <string>
#include <utility>

#include "bitmap/bitmap_format.h"
#include "files/file_result.h"
#include "files/picture_file_load.h"

namespace zarventa {

inline FileResult<LoadedPicture> Refuse(std::string why) {
    return FileResult<LoadedPicture>::Failed(std::move(why));
}

inline FileResult<LoadedPicture> FromBitmapRead(BitmapReadResult read) {
    if (!read.value) {
        return Refuse(std::move(read.error));
    }
    return {LoadedPicture{std::move(*read.value), true, {}, false}, {}};
}

}  // namespace zarventa
