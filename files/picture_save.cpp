/*
 * Writes a carrier as a bitmap, either to an open Qt device or to a path. SaveBitmapTo streams
 * WriteBitmap's pieces into the device and turns a failed write or an allocation failure into a
 * FileOutcome. With no wrapper, the path form goes to SaveBitmapFile. With a wrapper, it writes
 * through the wrapped device into an AtomicReplace and commits only after the whole bitmap was
 * written.
 */
#include <QFile>
#include <new>

#include "bitmap/bitmap_format.h"
#include "files/atomic_replace.h"
#include "files/bitmap_save.h"
#include "files/picture_file.h"
#include "files/qt_device_write.h"
#include "files/qt_file_name.h"
#include "translation/translate.h"

namespace zarventa {
FileOutcome SaveBitmapTo(const CarrierImage& carrier, QIODevice& device) {
    // An empty carrier is refused before anything reaches the device.
    if (carrier.Width() == 0 || carrier.Height() == 0) {
        return Failure(NothingToSaveText());
    }
    try {
        // Each piece is handed to WriteAllTo whole; a false result from WriteBitmap is reported
        // with the device's own error.
        const bool written = WriteBitmap(carrier, [&device](std::span<const std::uint8_t> piece) {
            return WriteAllTo(device, reinterpret_cast<const char*>(piece.data()),
                              static_cast<qint64>(piece.size()));
        });
        if (!written) {
            return Failure(DeviceWriteError(device));
        }
    } catch (const std::bad_alloc&) {
        return Failure(Tr("there is not enough memory to save the picture"));
    }
    return Succeeded();
}

FileOutcome SaveBitmap(const CarrierImage& carrier, const QString& path) {
    return SaveBitmapFile(carrier, FileNameBytes(path));
}

FileOutcome SaveBitmap(const CarrierImage& carrier, const QString& path,
                       const SaveDeviceWrapper& wrap) {
    if (!wrap) {
        return SaveBitmap(carrier, path);
    }
    // This check comes before Begin, so an empty carrier never starts a replace.
    if (carrier.Width() == 0 || carrier.Height() == 0) {
        return Failure(NothingToSaveText());
    }
    FileResult<AtomicReplace> replace = AtomicReplace::Begin(FileNameBytes(path));
    if (!replace) {
        return Failure(std::move(replace.error));
    }
    QFile file;
    // DontCloseHandle leaves the descriptor to the AtomicReplace, which still holds it for Commit
    // or for dropping the new file.
    if (!file.open(replace.value->Descriptor(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                   QFileDevice::DontCloseHandle)) {
        return Failure(DeviceWriteError(file));
    }
    const std::unique_ptr<QIODevice> wrapper = wrap(file);
    FileOutcome result = SaveBitmapTo(carrier, *wrapper);
    if (!result) {
        return result;  // the new file goes with `replace`; the earlier one stays
    }
    // Closing the QFile leaves the descriptor open, as DontCloseHandle asked, so Commit can finish
    // with it.
    file.close();
    return replace.value->Commit();
}

}  // namespace zarventa
