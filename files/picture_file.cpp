#include "files/picture_file.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringList>
#include <new>

#include "bitmap/bitmap_format.h"
#include "bitmap/bitmap_layout.h"
#include "bitmap/bitmap_refusal.h"
#include "files/carrier_qimage.h"
#include "files/png_libpng_reader.h"
#include "files/pnm_size.h"
#include "files/qt_file_name.h"
#include "files/qt_picture_formats.h"
#include "files/qt_warning_catcher.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

struct OtherFormat {
    const char* name;  // as QImageReader names it
    const char* patterns;
};

// Formats that Qt reads here without extra plugins. Qt's readers of formats that wrap
// bitmaps (ICO, CUR) are left out on purpose: bitmaps go through our own reader only.
constexpr OtherFormat kOtherFormats[] = {
    {"png", "*.png"}, {"jpeg", "*.jpg *.jpeg"}, {"ppm", "*.ppm"},
    {"pgm", "*.pgm"}, {"pbm", "*.pbm"},
};

using Load = FileResult<LoadedPicture>;

Load Refuse(std::string why) {
    return Load::Failed(std::move(why));
}

// The bitmap reader's words for a picture larger than a carrier may be.
std::string TooLargePicture(qint64 width, qint64 height) {
    return BitmapRefusalText({BitmapRefusalReason::kTooLarge, width, height});
}

std::string Damaged() {
    return Tr("the picture cannot be decoded: the file is damaged or incomplete");
}

bool IsOtherFormat(const QByteArray& format) {
    const QByteArray name = format.toLower();
    if (name == "jpg") {
        return true;
    }
    for (const OtherFormat& other : kOtherFormats) {
        if (name == other.name) {
            return true;
        }
    }
    return false;
}

Load FromBitmapRead(BitmapReadResult read) {
    if (!read.value) {
        return Refuse(std::move(read.error));
    }
    return {LoadedPicture{std::move(*read.value), true, {}, false}, {}};
}

Load ReadBitmapBytes(std::span<const std::uint8_t> bytes) {
    return FromBitmapRead(ReadBitmap(bytes));
}

// A viewer shows a transparent picture over a background, and a bitmap keeps no alpha:
// each pixel is composed onto white, round((a c + (255 - a) 255) / 255) for each
// channel, so that the saved bitmap shows what a viewer showed.
QImage ComposedOntoWhite(const QImage& image) {
    QImage composed = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < composed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(composed.scanLine(y));
        for (int x = 0; x < composed.width(); ++x) {
            const QRgb pixel = row[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 255) {
                continue;
            }
            const auto onWhite = [alpha](int channel) {
                return (alpha * channel + (255 - alpha) * 255 + 127) / 255;
            };
            row[x] = qRgb(onWhite(qRed(pixel)), onWhite(qGreen(pixel)), onWhite(qBlue(pixel)));
        }
    }
    return composed;
}

// The picture's colours as a carrier, a transparent one composed onto white.
Load FromImage(QImage image) {
    if (image.hasAlphaChannel()) {
        image = ComposedOntoWhite(image);
    }
    std::optional<CarrierImage> carrier = CarrierFromImage(image);
    if (!carrier) {
        return Refuse(TooLargePicture(image.width(), image.height()));
    }
    return {LoadedPicture{std::move(*carrier), false, {}, false}, {}};
}

Load ReadOtherPicture(std::span<const std::uint8_t> bytes) {
    QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    // From the first look at the format on, the reader may warn of damage.
    const QtWarningCatcher warnings;
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kReaderAllocationLimitMiB);
    // A photo whose camera was turned opens upright, as viewers show it. Turning swaps
    // width and height at most, which the size check below does not mind.
    reader.setAutoTransform(true);
    if (!IsOtherFormat(reader.format())) {
        return Refuse(NotAPictureText());
    }
    QSize size = reader.size();
    if (!size.isValid()) {
        // Qt's PBM/PGM/PPM reader gives no size for a picture beyond its allocation
        // limit; its header still says how large it is.
        if (const auto pnm = PnmSize(bytes)) {
            size = QSize(static_cast<int>(std::min<std::int64_t>(pnm->width, INT32_MAX)),
                         static_cast<int>(std::min<std::int64_t>(pnm->height, INT32_MAX)));
            if (!CarrierImage::SizeFits(pnm->width, pnm->height)) {
                return Refuse(TooLargePicture(pnm->width, pnm->height));
            }
        }
    }
    if (warnings.Caught()) {
        return Refuse(Damaged());
    }
    if (!size.isValid() || size.isEmpty()) {
        if (PngLacksImageData(bytes)) {
            return Refuse(Tr("the picture cannot be decoded: the PNG holds no image data"));
        }
        return Refuse(Tr("the picture cannot be decoded: its size cannot be read"));
    }
    if (!CarrierImage::SizeFits(size.width(), size.height())) {
        return Refuse(TooLargePicture(size.width(), size.height()));
    }
    const bool png = reader.format().toLower() == "png";
    if (png && QtMisreadsPng(bytes)) {
        FileResult<QImage> read = ReadPngWithLibpng(bytes);
        if (!read) {
            return Refuse(Damaged());
        }
        return FromImage(Transformed(*read.value, PngExifTransformation(bytes)));
    }
    QImage image;
    const bool read = reader.read(&image);
    if (warnings.Caught()) {
        // Qt's readers fill what a damaged or cut-off file lacks with grey and only warn.
        return Refuse(Damaged());
    }
    if (!read) {
        return Refuse(
            Fill(Tr("the picture cannot be decoded: %1"), {reader.errorString().toStdString()}));
    }
    // Qt 6.4's PNG reader leaves a PNG's eXIf orientation unapplied.
    if (png && reader.transformation() == QImageIOHandler::TransformationNone) {
        image = Transformed(image, PngExifTransformation(bytes));
    }
    return FromImage(std::move(image));
}

}  // namespace

Load LoadPicture(const QString& path, FileKinds kinds) {
    return LoadPictureFile(FileNameBytes(path), kinds);
}

Load LoadPictureFile(const std::string& path, FileKinds kinds) {
    return LoadPictureFile(path, kinds, QtPictureFormatsLookup);
}

Load LoadOpenedPicture(const OpenedFile& file) {
    return LoadOpenedPictureFile(file, QtPictureFormatsLookup);
}

Load LoadPictureFromBytes(std::span<const std::uint8_t> bytes) {
    try {
        if (IsBitmapSignature(bytes)) {
            return ReadBitmapBytes(bytes);
        }
        Load loaded = ReadOtherPicture(bytes);
        if (loaded) {
            loaded.value->losses = LossesOnSaving(bytes);
            loaded.value->isPng = HasPngSignature(bytes);
        }
        return loaded;
    } catch (const std::bad_alloc&) {
        return Refuse(NotEnoughMemoryText());
    }
}

Load LoadPictureFromBytes(const QByteArray& bytes) {
    return LoadPictureFromBytes(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())));
}

QString OtherPicturesFilter() {
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    // Bitmaps are pictures too: the filter of every picture lists them first.
    QStringList patterns{QStringLiteral("*.bmp")};
    for (const OtherFormat& other : kOtherFormats) {
        if (supported.contains(QByteArray(other.name))) {
            patterns << QString::fromLatin1(other.patterns);
        }
    }
    if (patterns.size() == 1) {
        return {};
    }
    return QString::fromStdString(Tr("Pictures (%1)")).arg(patterns.join(QLatin1Char(' ')));
}

}  // namespace zarventa
