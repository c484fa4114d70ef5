#include "files/message_file.h"

#include <QFile>
#include <QFileInfo>
#include <span>

#include "files/file_error.h"
#include "files/message_text.h"

namespace zarventa {

MessageFileResult ReadMessageFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        return {std::nullopt, "it is a folder, not a file"};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {std::nullopt, CannotRead(file).toStdString()};
    }
    // Read one byte more than allowed, so a file that grows meanwhile is caught too.
    const QByteArray bytes = file.read(static_cast<qint64>(kMaxMessageFileBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        return {std::nullopt, CannotRead(file).toStdString()};
    }
    if (static_cast<std::size_t>(bytes.size()) > kMaxMessageFileBytes) {
        return {std::nullopt, "the file is larger than 16 MiB, far more than any picture holds"};
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    return {DecodeMessageBytes(std::span(data, static_cast<std::size_t>(bytes.size()))), {}};
}

}  // namespace zarventa
