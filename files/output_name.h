#pragma once

// Which format a picture is saved in, decided by the name it is saved under: ".png" (in
// any case) is written as PNG, a name of any other picture format is refused, because
// a lossy format would destroy the hidden message and the others are not written, and
// every other name is written as a bitmap. Plain string work on the name's bytes, so
// that both front ends share it, the command line without Qt.

#include <optional>
#include <string>
#include <string_view>

namespace zarventa {

enum class SavedFormat { kBitmap, kPng };

struct OutputNameChoice {
    // Nothing when the name is refused.
    std::optional<SavedFormat> format;
    // When refused: why, starting in lower case without a full stop, UTF-8.
    std::string refusal;
};

// `path` is the bytes of the name; only what follows the last '.' of its last part
// counts.
OutputNameChoice OutputFormatForFileName(std::string_view path);

}  // namespace zarventa
