/*
 * Turns the --format name into a SavedFormat through WriterNamed: no name gives a bitmap, and an
 * unknown name gives a usage error that names the bitmap and PNG extensions.
 */
#include "cli/format_option.h"

#include <string_view>

#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa::cli {

OutputFormatChoice ChooseOutputFormat(const std::optional<std::string>& name) {
    if (!name) {
        return {SavedFormat::kBitmap, {}};
    }
    if (const std::optional<SavedFormat> writer = WriterNamed(*name)) {
        return {*writer, {}};
    }
    return OutputFormatChoice::Failed(
        Fill(Tr("unknown format %1 (--format %2 or --format %3)"),
             {*name, SavedExtension(SavedFormat::kBitmap), SavedExtension(SavedFormat::kPng)}));
}

}  // namespace zarventa::cli
