#include "files/picture_formats.h"

#include "support/ascii_case.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

// clang-format off
constexpr PictureFormat kPictureFormats[] = {
    // Written, in the order that the save dialog lists them.
    {.name = "BMP", .extensions = "bmp", .read = true, .signature = "BM",
     .openPatterns = "*.bmp", .openFilter = TrMark("BMP|*.bmp"),
     .saveFilter = TrMark("Bitmap|*.bmp"), .writer = SavedFormat::kBitmap},
    {.name = "PNG", .extensions = "png", .read = true, .qtNames = "png",
     .signature = "\x89PNG\r\n\x1a\n", .openPatterns = "*.png",
     .saveFilter = TrMark("PNG|*.png"), .writer = SavedFormat::kPng},
    // Read through Qt's readers without extra plugins. Qt's readers of formats that wrap
    // bitmaps (ICO, CUR) are left out on purpose: bitmaps go through our own reader only.
    {.name = "JPEG", .extensions = "jpg jpeg jpe jfif jfi pjpeg pjp", .lossless = false,
     .read = true, .qtNames = "jpeg jpg", .signature = "\xff\xd8\xff",
     .openPatterns = "*.jpg *.jpeg"},
    {.name = "PPM", .extensions = "ppm", .read = true, .qtNames = "ppm", .signature = "P?",
     .openPatterns = "*.ppm"},
    {.name = "PGM", .extensions = "pgm", .read = true, .qtNames = "pgm", .signature = "P?",
     .openPatterns = "*.pgm"},
    {.name = "PBM", .extensions = "pbm", .read = true, .qtNames = "pbm", .signature = "P?",
     .openPatterns = "*.pbm"},
    // Neither read nor written; known so that a picture is never saved under their name.
    {.name = "WebP", .extensions = "webp", .lossless = false},
    {.name = "HEIF", .extensions = "heic heif", .lossless = false},
    {.name = "AVIF", .extensions = "avif", .lossless = false},
    {.name = "JPEG XL", .extensions = "jxl", .lossless = false},
    {.name = "JPEG 2000", .extensions = "jp2 j2k jpf jpx jpm", .lossless = false},
    // Many formats, each named by its extension where a text names it.
    {.extensions = "gif tif tiff ico cur icns pnm pam pfm xpm xbm tga dds psd psb exr hdr svg "
                   "svgz wbmp mng jng apng qoi pcx xcf ora kra dng cr2 cr3 nef arw orf raf "
                   "rw2 eps"},
};
// clang-format on

// The words of a list separated by single spaces.
bool ListHolds(std::string_view list, std::string_view word) {
    if (word.empty()) {
        return false;
    }
    for (;;) {
        const std::size_t space = list.find(' ');
        if (list.substr(0, space) == word) {
            return true;
        }
        if (space == std::string_view::npos) {
            return false;
        }
        list.remove_prefix(space + 1);
    }
}

std::string_view FirstOf(std::string_view list) {
    return list.substr(0, list.find(' '));
}

}  // namespace

std::span<const PictureFormat> PictureFormats() {
    return kPictureFormats;
}

const PictureFormat& WrittenFormat(SavedFormat writer) {
    for (const PictureFormat& format : kPictureFormats) {
        if (format.writer == writer) {
            return format;
        }
    }
    return kPictureFormats[0];  // not reached: every writer has its row
}

std::string_view SavedExtension(SavedFormat writer) {
    return FirstOf(WrittenFormat(writer).extensions);
}

std::optional<SavedFormat> WriterNamed(std::string_view name) {
    for (const PictureFormat& format : kPictureFormats) {
        if (format.writer && FirstOf(format.extensions) == name) {
            return format.writer;
        }
    }
    return std::nullopt;
}

const PictureFormat* FormatWithExtension(std::string_view extension) {
    for (const PictureFormat& format : kPictureFormats) {
        if (ListHolds(format.extensions, extension)) {
            return &format;
        }
    }
    return nullptr;
}

bool IsQtReadFormat(std::string_view qtName) {
    const std::string lower = AsciiLowercase(qtName);
    for (const PictureFormat& format : kPictureFormats) {
        if (format.read && ListHolds(format.qtNames, lower)) {
            return true;
        }
    }
    return false;
}

bool IsQtNameOf(std::string_view qtName, SavedFormat writer) {
    return ListHolds(WrittenFormat(writer).qtNames, AsciiLowercase(qtName));
}

std::string QtNameOf(const PictureFormat& format) {
    return std::string(FirstOf(format.qtNames));
}

bool HasSignatureOf(const PictureFormat& format, std::span<const std::uint8_t> start) {
    const std::string_view signature = format.signature;
    if (signature.empty() || start.size() < signature.size()) {
        return false;
    }
    for (std::size_t i = 0; i < signature.size(); ++i) {
        const bool matches = signature[i] == '?'
                                 ? start[i] >= '1' && start[i] <= '6'
                                 : start[i] == static_cast<std::uint8_t>(signature[i]);
        if (!matches) {
            return false;
        }
    }
    return true;
}

}  // namespace zarventa
