#include "files/output_format.h"

#include <QFileInfo>
#include <string_view>

#include "files/png_file.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

struct KnownFormat {
    std::u16string_view extension;
    std::u16string_view name;
};

// Formats whose compression changes pixels: the hidden message lives in the exact
// channel values and would not survive them.
constexpr KnownFormat kLossyFormats[] = {
    {u"jpg", u"JPEG"},      {u"jpeg", u"JPEG"},     {u"jpe", u"JPEG"},      {u"jfif", u"JPEG"},
    {u"jfi", u"JPEG"},      {u"pjpeg", u"JPEG"},    {u"pjp", u"JPEG"},      {u"webp", u"WebP"},
    {u"heic", u"HEIF"},     {u"heif", u"HEIF"},     {u"avif", u"AVIF"},     {u"jxl", u"JPEG XL"},
    {u"jp2", u"JPEG 2000"}, {u"j2k", u"JPEG 2000"}, {u"jpf", u"JPEG 2000"}, {u"jpx", u"JPEG 2000"},
    {u"jpm", u"JPEG 2000"},
};

// Picture formats that Zarventa does not write: a bitmap under their name would be a
// file that is not what its name says.
constexpr std::u16string_view kUnwrittenFormats[] = {
    u"gif", u"tif",  u"tiff", u"ico", u"cur", u"icns", u"ppm", u"pgm", u"pbm", u"pnm",
    u"pam", u"pfm",  u"xpm",  u"xbm", u"tga", u"dds",  u"psd", u"psb", u"exr", u"hdr",
    u"svg", u"svgz", u"wbmp", u"mng", u"jng", u"apng", u"qoi", u"pcx", u"xcf", u"ora",
    u"kra", u"dng",  u"cr2",  u"cr3", u"nef", u"arw",  u"orf", u"raf", u"rw2", u"eps",
};

QString ChooseAnother() {
    return u"; choose a name ending in .png or .bmp"_s;
}

}  // namespace

OutputFormatChoice OutputFormatForName(const QString& path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    const std::u16string_view ext(reinterpret_cast<const char16_t*>(extension.utf16()),
                                  static_cast<std::size_t>(extension.size()));
    if (ext == u"png") {
        return {SavedFormat::kPng, {}};
    }
    for (const KnownFormat& lossy : kLossyFormats) {
        if (ext == lossy.extension) {
            const QString name =
                QString::fromUtf16(lossy.name.data(), static_cast<qsizetype>(lossy.name.size()));
            return {std::nullopt,
                    u"%1 is a lossy format, which changes pixels, so the hidden message "
                    u"would not survive"_s.arg(name) +
                        ChooseAnother()};
        }
    }
    for (const std::u16string_view unwritten : kUnwrittenFormats) {
        if (ext == unwritten) {
            return {std::nullopt, u"Zarventa does not write %1 files"_s.arg(extension.toUpper()) +
                                      ChooseAnother()};
        }
    }
    return {SavedFormat::kBitmap, {}};
}

PictureSaveResult SavePicture(const CarrierImage& carrier, const QString& path) {
    const OutputFormatChoice choice = OutputFormatForName(path);
    if (!choice.format) {
        return {false, choice.refusal};
    }
    if (*choice.format == SavedFormat::kPng) {
        return SavePng(carrier, path);
    }
    return SaveBitmap(carrier, path);
}

}  // namespace zarventa
