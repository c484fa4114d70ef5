#include "files/output_name.h"

#include "support/ascii_case.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

// What follows the last '.' of the name's last part, in lower case: empty when there is
// no '.'. Every extension that matters is ASCII, so ASCII case folding is enough.
std::string Extension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    return AsciiLowercase(name.substr(dot + 1));
}

}  // namespace

FileResult<SavedFormat> OutputFormatForFileName(std::string_view path) {
    const std::string ext = Extension(path);
    const PictureFormat* const format = FormatWithExtension(ext);
    if (format == nullptr) {
        return {SavedFormat::kBitmap, {}};
    }
    if (format->writer) {
        return {*format->writer, {}};
    }
    // The names that a refusal offers instead.
    const std::string png = "." + std::string(SavedExtension(SavedFormat::kPng));
    const std::string bitmap = "." + std::string(SavedExtension(SavedFormat::kBitmap));
    if (!format->lossless) {
        return FileResult<SavedFormat>::Failed(
            Fill(Tr("%1 is a lossy format, which changes pixels, so the hidden message "
                    "would not survive; choose a name ending in %2 or %3"),
                 {format->name, png, bitmap}));
    }
    return FileResult<SavedFormat>::Failed(
        Fill(Tr("Zarventa does not write %1 files; choose a name ending in %2 or %3"),
             {AsciiUppercase(ext), png, bitmap}));
}

}  // namespace zarventa
