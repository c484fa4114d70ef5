#pragma once

// Which format a picture is saved in, decided by the name it is saved under: the
// extension of a written format (picture_formats.h, in any case) chooses its writer, a
// name of any other known picture format is refused, because a lossy format would
// destroy the hidden message and the others are not written, and every other name is
// written as a bitmap. Plain string work on the name's bytes, so that both front ends
// share it, the command line without Qt.

#include <string_view>

#include "files/file_result.h"
#include "files/picture_formats.h"

namespace zarventa {

// `path` is the bytes of the name; only what follows the last '.' of its last part
// counts. A refused name gives why.
FileResult<SavedFormat> OutputFormatForFileName(std::string_view path);

}  // namespace zarventa
