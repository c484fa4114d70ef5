#include "ui/message/message_box_text.h"

#include <QTextDocument>
#include <algorithm>
#include <limits>

#include "files/qt_conversions.h"

namespace zarventa {
namespace {

bool IsDocumentBreak(char16_t c) {
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\xFDD0' ||
           c == u'\xFDD1';
}

}  // namespace

std::u16string MessageFromDocument(const QTextDocument& document) {
    // toPlainText would also turn no-break spaces into spaces.
    const QString raw = document.toRawText();
    const std::u16string_view text(reinterpret_cast<const char16_t*>(raw.utf16()),
                                   static_cast<std::size_t>(raw.size()));
    std::u16string message;
    message.reserve(text.size() + text.size() / 16);
    // This runs at every keystroke. A typed text breaks its lines with paragraph
    // separators alone, which Qt's search finds many characters at a time; the runs
    // between them are copied whole.
    const bool paragraphsOnly = !raw.contains(QChar::LineSeparator) &&
                                !raw.contains(QChar(0xFDD0)) && !raw.contains(QChar(0xFDD1));
    std::size_t runStart = 0;
    if (paragraphsOnly) {
        for (qsizetype at = raw.indexOf(QChar::ParagraphSeparator); at >= 0;
             at = raw.indexOf(QChar::ParagraphSeparator, at + 1)) {
            const auto i = static_cast<std::size_t>(at);
            message.append(text.substr(runStart, i - runStart));
            message += u"\r\n";
            runStart = i + 1;
        }
    } else {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (IsDocumentBreak(text[i])) {
                message.append(text.substr(runStart, i - runStart));
                message += u"\r\n";
                runStart = i + 1;
            }
        }
    }
    message.append(text.substr(runStart));
    return message;
}

QString DocumentTextOf(std::u16string_view message) {
    return QStringOf(message);
}

int DocumentPositionOf(std::u16string_view message, std::size_t position) {
    const std::size_t end = std::min(position, message.size());
    std::size_t documentPosition = 0;
    for (std::size_t i = 0; i < end;) {
        const bool pair = message[i] == u'\r' && i + 1 < message.size() && message[i + 1] == u'\n';
        if (pair && i + 1 == end) {
            break;
        }
        i += pair ? 2 : 1;
        ++documentPosition;
    }
    return static_cast<int>(
        std::min<std::size_t>(documentPosition, std::numeric_limits<int>::max()));
}

std::vector<int> DocumentPositionsOf(std::u16string_view message,
                                     const std::vector<std::size_t>& ascending) {
    std::vector<int> positions;
    positions.reserve(ascending.size());
    // Each CR LF pair before a position is one character in the box.
    std::size_t pairs = 0;
    std::size_t i = 0;
    for (const std::size_t wanted : ascending) {
        const std::size_t end = std::min(wanted, message.size());
        while (i + 1 < end) {
            if (message[i] == u'\r' && message[i + 1] == u'\n') {
                ++pairs;
                i += 2;
            } else {
                ++i;
            }
        }
        const bool insidePair =
            i + 1 == end && end < message.size() && message[i] == u'\r' && message[end] == u'\n';
        const std::size_t position = end - pairs - (insidePair ? 1 : 0);
        positions.push_back(
            static_cast<int>(std::min<std::size_t>(position, std::numeric_limits<int>::max())));
    }
    return positions;
}

}  // namespace zarventa
