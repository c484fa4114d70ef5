#pragma once

// Why a picture or message file cannot be read, in the words that both kinds of file use.

#include <QFileDevice>
#include <QString>

namespace zarventa {

inline QString CannotRead(const QFileDevice& file) {
    return QStringLiteral("the file cannot be read: %1").arg(file.errorString());
}

}  // namespace zarventa
