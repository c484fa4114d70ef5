/*
 * Encodes a carrier as PNG with Qt's writer and accepts the result only when Qt's reader decodes
 * it back to the carrier's exact red, green and blue. EncodePng builds the image, writes it into
 * memory and checks it with PngHoldsCarrier. SavePngTo writes those bytes to an open device.
 * SavePng writes them into an AtomicReplace, reads the new file back through its descriptor, and
 * commits only when the bytes on disk equal the encoded ones. An allocation failure is reported as
 * lack of memory.
 */
#include "files/png_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <memory>
#include <new>

#include "files/atomic_replace.h"
#include "files/carrier_qimage.h"
#include "files/picture_formats.h"
#include "files/qt_device_write.h"
#include "files/qt_file_name.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

using Encoded = FileResult<QByteArray>;

// The name that Qt's PNG reader and writer go by.
QByteArray QtPngName() {
    return QByteArray::fromStdString(QtNameOf(WrittenFormat(SavedFormat::kPng)));
}

std::string NothingToSave() {
    return Tr("there is no picture to save");
}

std::string NotEnoughMemory() {
    return Tr("there is not enough memory to save the picture");
}

// Reads the new file back through its descriptor, as the disk now holds it.
std::optional<QByteArray> ReadBackWritten(int descriptor) {
    // On Linux, /proc/self/fd reopens the file behind the descriptor, so the read-back sees the
    // new file before it takes the path's name.
    QFile back(u"/proc/self/fd/%1"_s.arg(descriptor));
    // A negative descriptor or a failed open gives nothing rather than an empty array, so the
    // caller can tell a failed read from a file that differs.
    if (descriptor < 0 || !back.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return std::nullopt;
    }
    QByteArray bytes = back.readAll();
    // A read error gives nothing, so a partial readAll is never compared as though it were the
    // whole file.
    if (back.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

Encoded EncodePng(const CarrierImage& carrier) {
    if (carrier.Width() == 0 || carrier.Height() == 0) {
        return Encoded::Failed(NothingToSave());
    }
    try {
        // The inner block ends the writer and the buffer before png is checked and moved out, so
        // nothing still writes into it.
        QByteArray png;
        {
            // Opaque 32-bit pixels without a colour space: the writer makes them 8-bit RGB
            // and writes neither gamma nor a profile.
            const QImage image = ImageFromCarrier(carrier);
            // A null image from ImageFromCarrier is taken to mean that an allocation failed.
            if (image.isNull()) {
                return Encoded::Failed(NotEnoughMemory());
            }
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, QtPngName());
            if (!writer.write(image)) {
                return Encoded::Failed(Fill(Tr("the picture cannot be written as PNG: %1"),
                                            {writer.errorString().toStdString()}));
            }
        }
        // The bytes are decoded again, so a writer that changed any pixel yields an error rather
        // than a different picture.
        if (!PngHoldsCarrier(png, carrier)) {
            return Encoded::Failed(Tr("the PNG written does not read back as the picture"));
        }
        return {std::move(png), {}};
    } catch (const std::bad_alloc&) {
        return Encoded::Failed(NotEnoughMemory());
    }
}

bool PngHoldsCarrier(const QByteArray& png, const CarrierImage& carrier) {
    // fromRawData wraps png's bytes without copying them; raw lives only within this function,
    // which is also how long png is needed here.
    QByteArray raw = QByteArray::fromRawData(png.constData(), png.size());
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QtPngName());
    // The limit bounds what the reader may allocate for a PNG whose header claims a huge size.
    reader.setAllocationLimit(kReaderAllocationLimitMiB);
    QImage image;
    // A different size or any alpha channel fails at once, because the PNG must be opaque RGB of
    // the carrier's size.
    if (!reader.read(&image) || image.width() != carrier.Width() ||
        image.height() != carrier.Height() || image.hasAlphaChannel()) {
        return false;
    }
    // Any other decoded format is converted so that each row can be read as QRgb; a failed
    // conversion counts as a mismatch.
    if (image.format() != QImage::Format_RGB32) {
        image = image.convertToFormat(QImage::Format_RGB32);
        if (image.isNull()) {
            return false;
        }
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const std::span<const Colour> expected = carrier.Row(y);
        // The widths match because they were checked above; only red, green and blue are compared,
        // since a carrier holds nothing else.
        for (std::size_t x = 0; x < expected.size(); ++x) {
            const Colour colour = expected[x];
            if (qRed(row[x]) != RedOf(colour) || qGreen(row[x]) != GreenOf(colour) ||
                qBlue(row[x]) != BlueOf(colour)) {
                return false;
            }
        }
    }
    return true;
}

FileOutcome SavePngTo(const CarrierImage& carrier, QIODevice& device) {
    const Encoded encoded = EncodePng(carrier);
    if (!encoded) {
        return Failure(encoded.error);
    }
    const QByteArray& png = *encoded.value;
    // Bytes written to a device are not read back; only SavePng checks what the file holds.
    if (!WriteAllTo(device, png.constData(), png.size())) {
        return Failure(DeviceWriteError(device));
    }
    return Succeeded();
}

FileOutcome SavePng(const CarrierImage& carrier, const QString& path,
                    const SaveDeviceWrapper& wrap) {
    const Encoded encoded = EncodePng(carrier);
    if (!encoded) {
        return Failure(encoded.error);
    }
    const QByteArray& png = *encoded.value;
    // The same replace as a bitmap's: only a regular file, its owner and mode kept.
    FileResult<AtomicReplace> replace = AtomicReplace::Begin(FileNameBytes(path));
    if (!replace) {
        return Failure(std::move(replace.error));
    }
    QFile file;
    if (!file.open(replace.value->Descriptor(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                   QFileDevice::DontCloseHandle)) {
        return Failure(DeviceWriteError(file));
    }
    // Without a wrapper the bytes go straight to the QFile.
    const std::unique_ptr<QIODevice> wrapper = wrap ? wrap(file) : nullptr;
    QIODevice& device = wrapper ? *wrapper : file;
    // flush is called on the QFile itself, so bytes that a wrapper passed on reach the descriptor
    // before the file is read back.
    if (!WriteAllTo(device, png.constData(), png.size()) || !file.flush()) {
        return Failure(DeviceWriteError(device));  // the replace is dropped: the earlier file stays
    }
    const std::optional<QByteArray> written = ReadBackWritten(replace.value->Descriptor());
    // An absent read-back also differs from png, and its message says the file could not be read
    // rather than that it changed.
    if (written != png) {
        return Failure(written ? Tr("the file written does not read back as the picture")
                               : Tr("the file written cannot be read back"));
    }
    return replace.value->Commit();
}

}  // namespace zarventa
