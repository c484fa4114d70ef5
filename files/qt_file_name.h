#pragma once

// File names between Qt's text and the bytes that name the file (file_name_text.h).
// Qt 6 decodes a name that is not UTF-8 with U+FFFD in place of its odd bytes, so two
// such names meet in one text and the file cannot be reached by it: names that may be
// of that kind (the command line, dropped links) take this way instead.

#include <QByteArray>
#include <QString>
#include <string>

#include "files/file_name_text.h"

namespace zarventa {

inline QString FileNameQString(const std::string& bytes) {
    const std::u16string text = FileNameText(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FileNameBytes(const QString& name) {
    return FileNameBytes(std::u16string_view(reinterpret_cast<const char16_t*>(name.utf16()),
                                             static_cast<std::size_t>(name.size())));
}

// The name as a message shows it, control characters and odd bytes escaped.
inline QString DisplayFileName(const QString& name) {
    return QString::fromStdString(EscapedFileName(FileNameBytes(name)));
}

// Whether a name holds U+FFFD: then it is how a file dialog showed a name that is not
// UTF-8, and writing under it would give another name than the file's.
inline bool HasReplacementCharacter(const QString& name) {
    return name.contains(QChar::ReplacementCharacter);
}

}  // namespace zarventa
