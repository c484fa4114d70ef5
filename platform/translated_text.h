#pragma once

// The window's texts from the same catalogue as the command line's (translation/),
// as QStrings. scripts/update-translations.sh collects what is passed to TrQ and TrQN.

#include <QString>

#include "platform/qt_text.h"
#include "translation/translate.h"

namespace zarventa {

inline QString TrQ(const char* english) {
    return QString::fromStdString(Tr(english));
}

inline QString TrQ(std::u16string_view english) {
    return QStringOf(Tr(english));
}

// The plural form for `count`; its %1 is not filled in (QString::arg does that).
inline QString TrQN(const char* singular, const char* plural, std::uint64_t count) {
    return QString::fromStdString(TrN(singular, plural, count));
}

}  // namespace zarventa
