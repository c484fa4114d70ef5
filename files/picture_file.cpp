#include "files/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QStringList>
#include <new>
#include <vector>

#include "bitmap/bitmap_format.h"
#include "bitmap/bitmap_layout.h"
#include "bitmap/bitmap_refusal.h"
#include "files/carrier_qimage.h"
#include "files/file_error.h"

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

bool IsBitmapSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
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
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kReaderAllocationLimitMiB);
    // A photo whose camera was turned opens upright, as viewers show it. Turning swaps
    // width and height at most, which the size check below does not mind.
    reader.setAutoTransform(true);
    if (!IsOtherFormat(reader.format())) {
        return Refuse(NotAPicture());
    }
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        return Refuse(QStringLiteral("the picture cannot be decoded: its size cannot be read"));
    }
    if (!CarrierImage::SizeFits(size.width(), size.height())) {
        return Refuse(TooLargePicture(size.width(), size.height()));
    }
    QImage image;
    if (!reader.read(&image)) {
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

// Reads the whole file, or says why not. Regular files are read in one go into a buffer
// of their size; devices without a size are read in pieces up to the limit.
std::optional<QString> ReadWholeFile(QFile& file, QByteArray& bytes) {
    qint64 done = 0;
    if (!file.isSequential()) {
        const qint64 size = file.size();
        if (size > kLargestPictureFileBytes) {
            return TooLargeFile();
        }
        bytes.resize(static_cast<qsizetype>(size));
        while (done < size) {
            const qint64 got = file.read(bytes.data() + done, size - done);
            if (got < 0) {
                return CannotRead(file);
            }
            if (got == 0) {
                break;  // the file shrank meanwhile: take what there is
            }
            done += got;
        }
        bytes.truncate(static_cast<qsizetype>(done));
    }
    // Whatever follows: the rest of a growing file, or all of a pipe or device.
    for (;;) {
        const QByteArray piece = file.read(kSequentialChunkBytes);
        if (piece.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                return CannotRead(file);
            }
            return std::nullopt;
        }
        if (bytes.size() + piece.size() > kLargestPictureFileBytes) {
            return TooLargeFile();
        }
        bytes.append(piece);
    }
}

// A bitmap file read straight into its carrier, a piece at a time; nothing when the file
// does not start as a bitmap (it is then read from its start again).
std::optional<PictureLoadResult> ReadBitmapInPieces(QFile& file) {
    const auto fileSize = static_cast<std::uint64_t>(file.size());
    std::vector<std::uint8_t> head(std::min<std::uint64_t>(fileSize, kBitmapHeadBytes));
    const qint64 got =
        file.read(reinterpret_cast<char*>(head.data()), static_cast<qint64>(head.size()));
    if (got != static_cast<qint64>(head.size()) || !IsBitmapSignature(head)) {
        if (!file.seek(0)) {
            return Refuse(CannotRead(file));
        }
        return std::nullopt;
    }
    const FileBytesReader read = [&file](std::uint64_t offset, std::span<std::uint8_t> into) {
        if (!file.seek(static_cast<qint64>(offset))) {
            return false;
        }
        qint64 done = 0;
        while (done < static_cast<qint64>(into.size())) {
            const qint64 piece = file.read(reinterpret_cast<char*>(into.data()) + done,
                                           static_cast<qint64>(into.size()) - done);
            if (piece <= 0) {
                return false;
            }
            done += piece;
        }
        return true;
    };
    BitmapReadResult bitmap = ReadBitmapFile(head, fileSize, read);
    if (bitmap.readFailed) {
        return Refuse(CannotRead(file), true);
    }
    return FromBitmapRead(std::move(bitmap));
}

}  // namespace

PictureLoadResult LoadPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Refuse(CannotRead(file));
    }
    try {
        if (!file.isSequential()) {
            if (file.size() > kLargestPictureFileBytes) {
                return Refuse(TooLargeFile());
            }
            if (auto bitmap = ReadBitmapInPieces(file)) {
                return std::move(*bitmap);
            }
        }
        QByteArray bytes;
        if (auto problem = ReadWholeFile(file, bytes)) {
            return Refuse(*problem);
        }
        return LoadPictureFromBytes(bytes);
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
