#pragma once

// The --format option of encode: the format that it writes OUTPUT in, named by its saved
// extension (picture_formats.h).

#include <optional>
#include <string>

#include "files/picture_formats.h"

namespace zarventa::cli {

struct OutputFormatChoice {
    std::optional<SavedFormat> format;
    std::string error;  // when there is no format: why, as a usage error
};

// Nothing given is a bitmap.
OutputFormatChoice ChooseOutputFormat(const std::optional<std::string>& name);

}  // namespace zarventa::cli
