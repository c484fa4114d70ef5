#pragma once

// Message files named by Qt's text (qt_file_name.h), for the window.

#include <QString>

#include "files/message_file.h"
#include "files/qt_file_name.h"

namespace zarventa {

inline FileResult<std::u16string> ReadMessageFile(const QString& path,
                                                  FileKinds kinds = FileKinds::kStreamsToo) {
    return ReadMessageFileBytes(FileNameBytes(path), kinds);
}

}  // namespace zarventa
