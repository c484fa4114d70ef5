#include "cli/output_format.h"

#include <string_view>

namespace zarventa::cli {
namespace {

struct FormatSlot {
    std::string_view name;
    SavedFormat format;
};

constexpr FormatSlot kFormats[] = {
    {"bmp", SavedFormat::kBitmap},
    {"png", SavedFormat::kPng},
};

}  // namespace

OutputFormatChoice ChooseOutputFormat(const std::optional<std::string>& name) {
    if (!name) {
        return {SavedFormat::kBitmap, {}};
    }
    for (const FormatSlot& slot : kFormats) {
        if (slot.name == *name) {
            return {slot.format, {}};
        }
    }
    return {std::nullopt, "unknown format " + *name + " (--format bmp or --format png)"};
}

}  // namespace zarventa::cli
