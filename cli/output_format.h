#pragma once

// The formats that encode writes OUTPUT in, chosen with --format.

#include <optional>
#include <string>

namespace zarventa::cli {

enum class OutputFormat { kBitmap, kPng };

struct OutputFormatChoice {
    std::optional<OutputFormat> format;
    std::string error;  // when there is no format: why, as a usage error
};

// Nothing given is a bitmap. A format that this build cannot write yet is refused.
OutputFormatChoice ChooseOutputFormat(const std::optional<std::string>& name);

}  // namespace zarventa::cli
