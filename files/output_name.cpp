#include "files/output_name.h"

#include <cctype>

#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

struct KnownFormat {
    std::string_view extension;
    std::string_view name;
};

// Formats whose compression changes pixels: the hidden message lives in the exact
// channel values and would not survive them.
constexpr KnownFormat kLossyFormats[] = {
    {"jpg", "JPEG"},      {"jpeg", "JPEG"},     {"jpe", "JPEG"},      {"jfif", "JPEG"},
    {"jfi", "JPEG"},      {"pjpeg", "JPEG"},    {"pjp", "JPEG"},      {"webp", "WebP"},
    {"heic", "HEIF"},     {"heif", "HEIF"},     {"avif", "AVIF"},     {"jxl", "JPEG XL"},
    {"jp2", "JPEG 2000"}, {"j2k", "JPEG 2000"}, {"jpf", "JPEG 2000"}, {"jpx", "JPEG 2000"},
    {"jpm", "JPEG 2000"},
};

// Picture formats that Zarventa does not write: a bitmap under their name would be a
// file that is not what its name says.
constexpr std::string_view kUnwrittenFormats[] = {
    "gif", "tif",  "tiff", "ico", "cur", "icns", "ppm", "pgm", "pbm", "pnm",
    "pam", "pfm",  "xpm",  "xbm", "tga", "dds",  "psd", "psb", "exr", "hdr",
    "svg", "svgz", "wbmp", "mng", "jng", "apng", "qoi", "pcx", "xcf", "ora",
    "kra", "dng",  "cr2",  "cr3", "nef", "arw",  "orf", "raf", "rw2", "eps",
};

// What follows the last '.' of the name's last part, in lower case: empty when there is
// no '.'. Every extension that matters is ASCII, so ASCII case folding is enough.
std::string Extension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    std::string extension(name.substr(dot + 1));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

}  // namespace

FileResult<SavedFormat> OutputFormatForFileName(std::string_view path) {
    const std::string ext = Extension(path);
    if (ext == "png") {
        return {SavedFormat::kPng, {}};
    }
    for (const KnownFormat& lossy : kLossyFormats) {
        if (ext == lossy.extension) {
            return FileResult<SavedFormat>::Failed(
                Fill(Tr("%1 is a lossy format, which changes pixels, so the hidden message "
                        "would not survive; choose a name ending in .png or .bmp"),
                     {lossy.name}));
        }
    }
    for (const std::string_view unwritten : kUnwrittenFormats) {
        if (ext == unwritten) {
            return FileResult<SavedFormat>::Failed(
                Fill(Tr("Zarventa does not write %1 files; choose a name ending in .png or .bmp"),
                     {Upper(ext)}));
        }
    }
    return {SavedFormat::kBitmap, {}};
}

}  // namespace zarventa
