#include "files/picture_file.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QImageReader>
#include <QStringList>
#include <array>
#include <cerrno>
#include <new>
#include <string_view>
#include <vector>

#include "bitmap/bitmap_format.h"
#include "bitmap/bitmap_layout.h"
#include "bitmap/bitmap_refusal.h"
#include "files/carrier_qimage.h"
#include "files/pnm_size.h"
#include "files/qt_file_name.h"
#include "files/qt_warning_catcher.h"

namespace zarventa {
namespace {

struct OtherFormat {
    const char* name;  // as QImageReader names it
    const char* patterns;
    // The first bytes of every file of the format; '?' stands for any digit 1 to 6.
    std::string_view signature;
};

// Formats that Qt reads here without extra plugins. Qt's readers of formats that wrap
// bitmaps (ICO, CUR) are left out on purpose: bitmaps go through our own reader only.
constexpr OtherFormat kOtherFormats[] = {
    {"png", "*.png", "\x89PNG\r\n\x1a\n"},
    {"jpeg", "*.jpg *.jpeg", "\xff\xd8\xff"},
    {"ppm", "*.ppm", "P?"},
    {"pgm", "*.pgm", "P?"},
    {"pbm", "*.pbm", "P?"},
};

// Enough of a file's start to tell whether it can be a picture at all.
constexpr std::size_t kSignatureBytes = 16;

constexpr int kReaderAllocationLimitMiB = static_cast<int>(CarrierImage::kMaxBytes >> 20);
constexpr qint64 kSequentialChunkBytes = qint64{1} << 20;

PictureLoadResult Refuse(const QString& why, bool isBitmap = false) {
    PictureLoadResult result;
    result.isBitmap = isBitmap;
    result.error = why;
    return result;
}

QString NotAPicture() {
    return QStringLiteral("the file is not a picture that Zarventa can open");
}

QString TooLargeFile() {
    return QStringLiteral(
        "the picture is too large: the file is larger than any picture that "
        "Zarventa can hold");
}

// The bitmap reader's words for a picture larger than a carrier may be.
QString TooLargePicture(qint64 width, qint64 height) {
    return QString::fromStdString(
        BitmapRefusalText({BitmapRefusalReason::kTooLarge, width, height}));
}

QString Damaged() {
    return QStringLiteral("the picture cannot be decoded: the file is damaged or incomplete");
}

QString NotEnoughMemory() {
    return QStringLiteral("there is not enough memory to open the picture");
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

bool HasSignature(std::span<const std::uint8_t> bytes, std::string_view signature) {
    if (bytes.size() < signature.size()) {
        return false;
    }
    for (std::size_t i = 0; i < signature.size(); ++i) {
        const bool matches = signature[i] == '?'
                                 ? bytes[i] >= '1' && bytes[i] <= '6'
                                 : bytes[i] == static_cast<std::uint8_t>(signature[i]);
        if (!matches) {
            return false;
        }
    }
    return true;
}

// Whether the file's first bytes are those of a picture that can be opened: anything
// else is refused before the rest is read.
bool MayBeAPicture(std::span<const std::uint8_t> start) {
    if (IsBitmapSignature(start)) {
        return true;
    }
    for (const OtherFormat& other : kOtherFormats) {
        if (HasSignature(start, other.signature)) {
            return true;
        }
    }
    return false;
}

PictureLoadResult FromBitmapRead(BitmapReadResult read) {
    if (!read.carrier) {
        return Refuse(QString::fromStdString(read.error), true);
    }
    PictureLoadResult result;
    result.carrier = std::move(read.carrier);
    result.isBitmap = true;
    return result;
}

PictureLoadResult ReadBitmapBytes(std::span<const std::uint8_t> bytes) {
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

PictureLoadResult ReadOtherPicture(std::span<const std::uint8_t> bytes) {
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
        return Refuse(NotAPicture());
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
        return Refuse(QStringLiteral("the picture cannot be decoded: its size cannot be read"));
    }
    if (!CarrierImage::SizeFits(size.width(), size.height())) {
        return Refuse(TooLargePicture(size.width(), size.height()));
    }
    QImage image;
    const bool read = reader.read(&image);
    if (warnings.Caught()) {
        // Qt's readers fill what a damaged or cut-off file lacks with grey and only warn.
        return Refuse(Damaged());
    }
    if (!read) {
        return Refuse(
            QStringLiteral("the picture cannot be decoded: %1").arg(reader.errorString()));
    }
    if (image.hasAlphaChannel()) {
        image = ComposedOntoWhite(image);
    }
    std::optional<CarrierImage> carrier = CarrierFromImage(image);
    if (!carrier) {
        return Refuse(TooLargePicture(image.width(), image.height()));
    }
    PictureLoadResult result;
    result.carrier = std::move(carrier);
    return result;
}

// Whether the file is still the one whose size and time were taken when it was opened.
bool Unchanged(int fd, const struct stat& before) {
    struct stat now {};
    return ::fstat(fd, &now) == 0 && now.st_size == before.st_size &&
           now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

QString ChangedWhileRead() {
    return QString::fromStdString(CannotReadText(kFileEndedEarly));
}

// A regular file: refused by its size or its first bytes before the rest is read; a
// bitmap read straight into its carrier, anything else read whole for Qt's readers.
PictureLoadResult LoadRegularFile(const OpenedFile& file) {
    const int fd = file.fd.Get();
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        return Refuse(QString::fromStdString(CannotReadText(errno)));
    }
    if (file.size > static_cast<std::uint64_t>(kLargestPictureFileBytes)) {
        return Refuse(TooLargeFile());
    }
    std::array<std::uint8_t, kSignatureBytes> start{};
    const auto startSize =
        static_cast<std::size_t>(std::min<std::uint64_t>(file.size, start.size()));
    if (const int error = ReadAllAt(fd, std::span(start).first(startSize), 0)) {
        return Refuse(QString::fromStdString(CannotReadText(error)));
    }
    if (!MayBeAPicture(std::span(start).first(startSize))) {
        return Refuse(NotAPicture());
    }
    PictureLoadResult result;
    if (IsBitmapSignature(start)) {
        result = FromBitmapRead(ReadBitmapFile(file.size, DescriptorReader(fd)));
    } else {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size));
        if (const int error = ReadAllAt(fd, bytes, 0)) {
            return Refuse(QString::fromStdString(CannotReadText(error)));
        }
        result = ReadOtherPicture(bytes);
    }
    if (!Unchanged(fd, before)) {
        return Refuse(ChangedWhileRead(), result.isBitmap);
    }
    return result;
}

// A pipe or a device, which has no size: refused by its first bytes, else read in
// pieces up to the size of the largest picture file.
PictureLoadResult LoadStream(const OpenedFile& file) {
    std::vector<std::uint8_t> bytes(kSignatureBytes);
    std::int64_t got = ReadUpTo(file.fd.Get(), bytes);
    if (got < 0) {
        return Refuse(QString::fromStdString(CannotReadText(errno)));
    }
    bytes.resize(static_cast<std::size_t>(got));
    if (!MayBeAPicture(bytes)) {
        return Refuse(NotAPicture());
    }
    while (got > 0) {
        const std::size_t held = bytes.size();
        if (held > static_cast<std::uint64_t>(kLargestPictureFileBytes)) {
            return Refuse(TooLargeFile());
        }
        bytes.resize(held + static_cast<std::size_t>(kSequentialChunkBytes));
        got = ReadUpTo(file.fd.Get(), std::span(bytes).subspan(held));
        if (got < 0) {
            return Refuse(QString::fromStdString(CannotReadText(errno)));
        }
        bytes.resize(held + static_cast<std::size_t>(got));
    }
    return LoadPictureFromBytes(bytes);
}

}  // namespace

PictureLoadResult LoadPicture(const QString& path, FileKinds kinds) {
    return LoadPictureFile(FileNameBytes(path), kinds);
}

PictureLoadResult LoadPictureFile(const std::string& path, FileKinds kinds) {
    const FileResult<OpenedFile> opened = OpenForReading(path, kinds);
    if (!opened) {
        return Refuse(QString::fromStdString(opened.error));
    }
    return LoadOpenedPicture(*opened.value);
}

PictureLoadResult LoadOpenedPicture(const OpenedFile& file) {
    try {
        return file.regular ? LoadRegularFile(file) : LoadStream(file);
    } catch (const std::bad_alloc&) {
        return Refuse(NotEnoughMemory());
    }
}

PictureLoadResult LoadPictureFromBytes(std::span<const std::uint8_t> bytes) {
    try {
        if (IsBitmapSignature(bytes)) {
            return ReadBitmapBytes(bytes);
        }
        return ReadOtherPicture(bytes);
    } catch (const std::bad_alloc&) {
        return Refuse(NotEnoughMemory());
    }
}

PictureLoadResult LoadPictureFromBytes(const QByteArray& bytes) {
    return LoadPictureFromBytes(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())));
}

QString OtherPicturesFilter() {
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    QStringList patterns;
    for (const OtherFormat& other : kOtherFormats) {
        if (supported.contains(QByteArray(other.name))) {
            patterns << QString::fromLatin1(other.patterns);
        }
    }
    if (patterns.isEmpty()) {
        return {};
    }
    return QStringLiteral("Pictures (%1)").arg(patterns.join(QLatin1Char(' ')));
}

}  // namespace zarventa
