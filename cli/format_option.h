#pragma once

// The --format option of encode: the format that it writes OUTPUT in, named by its saved
// extension (picture_formats.h).

#include <optional>
#include <string>

#include "files/picture_formats.h"
#include "support/result.h"

namespace zarventa::cli {

// When there is no format: why, as a usage error.
using OutputFormatChoice = Result<SavedFormat>;

// Nothing given is a bitmap.
OutputFormatChoice ChooseOutputFormat(const std::optional<std::string>& name);

}  // namespace zarventa::cli
