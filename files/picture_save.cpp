#include <QSaveFile>
#include <new>

#include "bitmap/bitmap_format.h"
#include "files/picture_file.h"

namespace zarventa {
namespace {

PictureSaveResult Failure(const QString& why) {
    return {false, why};
}

QString NothingToSave() {
    return QStringLiteral("there is no picture to save");
}

QString WriteError(const QIODevice& device) {
    return QStringLiteral("the file cannot be written: %1").arg(device.errorString());
}

}  // namespace

PictureSaveResult SaveBitmapTo(const CarrierImage& carrier, QIODevice& device) {
    if (carrier.Width() == 0 || carrier.Height() == 0) {
        return Failure(NothingToSave());
    }
    try {
        const bool written = WriteBitmap(carrier, [&device](std::span<const std::uint8_t> piece) {
            // A short write is no failure yet: the next one reports why it stopped.
            const char* data = reinterpret_cast<const char*>(piece.data());
            auto left = static_cast<qint64>(piece.size());
            while (left > 0) {
                const qint64 done = device.write(data, left);
                if (done <= 0) {
                    return false;
                }
                data += done;
                left -= done;
            }
            return true;
        });
        if (!written) {
            return Failure(WriteError(device));
        }
    } catch (const std::bad_alloc&) {
        return Failure(QStringLiteral("there is not enough memory to save the picture"));
    }
    return {true, {}};
}

PictureSaveResult SaveBitmap(const CarrierImage& carrier, const QString& path) {
    return SaveBitmap(carrier, path, SaveDeviceWrapper{});
}

PictureSaveResult SaveBitmap(const CarrierImage& carrier, const QString& path,
                             const SaveDeviceWrapper& wrap) {
    if (carrier.Width() == 0 || carrier.Height() == 0) {
        return Failure(NothingToSave());
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Failure(WriteError(file));
    }
    const std::unique_ptr<QIODevice> wrapper = wrap ? wrap(file) : nullptr;
    PictureSaveResult result = SaveBitmapTo(carrier, wrapper ? *wrapper : file);
    if (!result.saved) {
        file.cancelWriting();  // the earlier file stays as it was
        return result;
    }
    if (!file.commit()) {
        return Failure(WriteError(file));
    }
    return result;
}

}  // namespace zarventa
