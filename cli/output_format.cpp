#include "cli/output_format.h"

#include <string_view>

namespace zarventa::cli {
namespace {

struct FormatSlot {
    std::string_view name;
    OutputFormat format;
    bool written;  // whether this build can write it
};

constexpr FormatSlot kFormats[] = {
    {"bmp", OutputFormat::kBitmap, true},
    {"png", OutputFormat::kPng, false},
};

}  // namespace

OutputFormatChoice ChooseOutputFormat(const std::optional<std::string>& name) {
    if (!name) {
        return {OutputFormat::kBitmap, {}};
    }
    for (const FormatSlot& slot : kFormats) {
        if (slot.name == *name) {
            if (!slot.written) {
                return {std::nullopt, "--format " + *name +
                                          " cannot be written by this version: use --format bmp"};
            }
            return {slot.format, {}};
        }
    }
    return {std::nullopt, "unknown format " + *name + " (--format bmp)"};
}

}  // namespace zarventa::cli
