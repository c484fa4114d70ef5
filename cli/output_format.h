#pragma once

// The formats that encode writes OUTPUT in, chosen with --format.

#include <optional>
#include <string>

#include "files/output_name.h"

namespace zarventa::cli {

struct OutputFormatChoice {
    std::optional<SavedFormat> format;
    std::string error;  // when there is no format: why, as a usage error
};

// Nothing given is a bitmap.
OutputFormatChoice ChooseOutputFormat(const std::optional<std::string>& name);

}  // namespace zarventa::cli
