#include "files/png_libpng_reader.h"

#include <png.h>

#include <QTransform>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/carrier_image.h"
#include "files/picture_file_load.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

constexpr std::size_t kPngSignatureBytes = 8;
constexpr std::size_t kIhdrBitDepth = 8 + 8 + 8;  // signature, length and type, width and height
constexpr std::uint8_t kColourTypeRgb = 2;

std::uint32_t BigEndian32(std::span<const std::uint8_t> at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
           (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]};
}

// Calls `visit` with each whole chunk's type and data in file order, until it returns
// false, IEND is met or the next chunk does not fit in the file.
void ForEachChunk(
    std::span<const std::uint8_t> png,
    const std::function<bool(std::string_view, std::span<const std::uint8_t>)>& visit) {
    if (!HasPngSignature(png)) {
        return;
    }
    std::size_t at = kPngSignatureBytes;
    while (png.size() - at >= 12) {
        const std::uint32_t length = BigEndian32(png.subspan(at));
        if (length > png.size() - at - 12) {
            return;
        }
        const std::string_view type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
        if (!visit(type, png.subspan(at + 8, length)) || type == "IEND") {
            return;
        }
        at += std::size_t{length} + 12;
    }
}

// The Exif orientation tag (0x0112) of IFD0 in a TIFF-headed Exif block, or 0.
int ExifOrientation(std::span<const std::uint8_t> exif) {
    if (exif.size() < 8) {
        return 0;
    }
    const bool little = exif[0] == 'I' && exif[1] == 'I';
    if (!little && !(exif[0] == 'M' && exif[1] == 'M')) {
        return 0;
    }
    const auto read16 = [&](std::size_t at) -> std::uint32_t {
        const std::uint32_t first = exif[at];
        const std::uint32_t second = exif[at + 1];
        return little ? first | (second << 8) : (first << 8) | second;
    };
    const auto read32 = [&](std::size_t at) -> std::uint32_t {
        return little ? read16(at) | (read16(at + 2) << 16) : (read16(at) << 16) | read16(at + 2);
    };
    if (read16(2) != 42) {
        return 0;
    }
    const std::size_t ifd = read32(4);
    if (ifd > exif.size() - 2) {
        return 0;
    }
    const std::size_t entries = read16(ifd);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + i * 12;
        if (entry > exif.size() - 12) {
            return 0;
        }
        constexpr std::uint32_t kOrientationTag = 0x0112;
        constexpr std::uint32_t kShortType = 3;
        if (read16(entry) == kOrientationTag && read16(entry + 2) == kShortType &&
            read32(entry + 4) == 1) {
            return static_cast<int>(read16(entry + 8));
        }
    }
    return 0;
}

// Where libpng reads from, and the words of its last error.
struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string error;
};

// Translated where the error is shown: libpng jumps out of png_error, past any destructor.
constexpr const char* kPngEndsEarly = TrMark("the file ends early");

void ReadFromSource(png_structp png, png_bytep out, std::size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->bytes.size() - source->at) {
        png_error(png, kPngEndsEarly);
    }
    std::memcpy(out, source->bytes.data() + source->at, length);
    source->at += length;
}

// The words of the last error: ours translated, libpng's own as libpng gives them.
std::string PngErrorText(const std::string& error) {
    return error.empty() ? error : Tr(error.c_str());
}

void OnPngError(png_structp png, png_const_charp message) {
    static_cast<PngSource*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {
    // Warnings concern chunks that do not change the pixels; they are not printed.
}

// The two steps that may jump back out of libpng hold no object with a destructor.
bool ReadHeaderAsRgba(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    png_set_expand(png);    // palette to RGB, grey below 8 bits to 8, a colour key to alpha
    png_set_scale_16(png);  // 16-bit samples rounded to 8 bits
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xffff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == std::size_t{width} * 4;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

class PngReadStruct {
  public:
    explicit PngReadStruct(PngSource& source)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnPngError, OnPngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {
        if (png_) {
            png_set_read_fn(png_, &source, ReadFromSource);
        }
    }
    ~PngReadStruct() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngReadStruct(const PngReadStruct&) = delete;
    PngReadStruct& operator=(const PngReadStruct&) = delete;

    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

  private:
    png_structp png_;
    png_infop info_;
};

}  // namespace

// Qt 6.4.2's PNG reader (qpnghandler.cpp) turns 16-bit RGB with a tRNS colour key into
// wrong colours: most pixels of such a picture come out changed, with no error. 8-bit RGB
// with a key and 16-bit grey with a key read right.
bool QtMisreadsPng(std::span<const std::uint8_t> png) {
    if (!HasPngSignature(png) || png.size() < kIhdrBitDepth + 2) {
        return false;
    }
    const bool sixteenBitRgb = png[kIhdrBitDepth] == 16 && png[kIhdrBitDepth + 1] == kColourTypeRgb;
    bool colourKey = false;
    ForEachChunk(png, [&colourKey](std::string_view type, std::span<const std::uint8_t>) {
        colourKey = colourKey || type == "tRNS";
        return type != "IDAT";  // a tRNS chunk stands before the image data
    });
    return sixteenBitRgb && colourKey;
}

bool PngLacksImageData(std::span<const std::uint8_t> png) {
    bool header = false;
    bool data = false;
    ForEachChunk(png, [&](std::string_view type, std::span<const std::uint8_t>) {
        header = header || type == "IHDR";
        data = data || type == "IDAT";
        return !data;
    });
    return header && !data;
}

FileResult<QImage> ReadPngWithLibpng(std::span<const std::uint8_t> png) {
    using Read = FileResult<QImage>;
    PngSource source{png, 0, {}};
    const PngReadStruct reading(source);
    if (!reading.Png() || !reading.Info()) {
        return Read::Failed(Tr("there is not enough memory to open the picture"));
    }
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadHeaderAsRgba(reading.Png(), reading.Info(), width, height)) {
        return Read::Failed(source.error.empty() ? Tr("the PNG header cannot be read")
                                                 : PngErrorText(source.error));
    }
    if (!CarrierImage::SizeFits(width, height)) {
        return Read::Failed(Tr("the picture is larger than a carrier may be"));
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888);
    if (image.isNull()) {
        return Read::Failed(Tr("there is not enough memory to open the picture"));
    }
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = image.scanLine(static_cast<int>(y));
    }
    if (!ReadRows(reading.Png(), reading.Info(), rows.data())) {
        return Read::Failed(PngErrorText(source.error));
    }
    return {std::move(image), {}};
}

QImageIOHandler::Transformations PngExifTransformation(std::span<const std::uint8_t> png) {
    int orientation = 0;
    ForEachChunk(png, [&orientation](std::string_view type, std::span<const std::uint8_t> data) {
        if (type == "eXIf") {
            orientation = ExifOrientation(data);
            return false;
        }
        return true;
    });
    // The eight values of the Exif tag, as Qt's JPEG reader maps them.
    switch (orientation) {
        case 2:
            return QImageIOHandler::TransformationMirror;
        case 3:
            return QImageIOHandler::TransformationRotate180;
        case 4:
            return QImageIOHandler::TransformationFlip;
        case 5:
            return QImageIOHandler::TransformationFlipAndRotate90;
        case 6:
            return QImageIOHandler::TransformationRotate90;
        case 7:
            return QImageIOHandler::TransformationMirrorAndRotate90;
        case 8:
            return QImageIOHandler::TransformationRotate270;
        default:
            return QImageIOHandler::TransformationNone;
    }
}

QImage Transformed(const QImage& image, QImageIOHandler::Transformations transformation) {
    QImage result = image.mirrored(transformation.testFlag(QImageIOHandler::TransformationMirror),
                                   transformation.testFlag(QImageIOHandler::TransformationFlip));
    if (transformation.testFlag(QImageIOHandler::TransformationRotate90)) {
        result = result.transformed(QTransform().rotate(90));
    }
    return result;
}

}  // namespace zarventa
