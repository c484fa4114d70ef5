/*
 * Turns the --format name into a SavedFormat by finding an exact, case-sensitive match in
 * kFormats. No name gives a bitmap; an unknown name gives a usage error that lists both choices.
 */
#include "cli/output_format.h"

#include <string_view>

#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa::cli {
namespace {

struct FormatSlot {
    std::string_view name;
    SavedFormat format;
};

// Each name given here is accepted by --format, and the error text below names the same two.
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
    return {std::nullopt, Fill(Tr("unknown format %1 (--format bmp or --format png)"), {*name})};
}

}  // namespace zarventa::cli
