#pragma once

// Writing bytes to a Qt device whole, and the words for a failed write.

#include <QIODevice>
#include <QString>
#include <string>

#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {

// Writes all `size` bytes, going on after a short write: a short write is no failure
// yet, the next one reports why it stopped.
inline bool WriteAllTo(QIODevice& device, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 done = device.write(data, size);
        if (done <= 0) {
            return false;
        }
        data += done;
        size -= done;
    }
    return true;
}

// "the file cannot be written: " and the device's reason, UTF-8.
inline std::string DeviceWriteError(const QIODevice& device) {
    return Fill(Tr("the file cannot be written: %1"), {device.errorString().toStdString()});
}

}  // namespace zarventa
