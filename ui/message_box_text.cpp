/*
 * Converts between the box's document and the message with CR LF breaks, without any breaks
 * between pieces. MessageFromDocument writes each document break character as CR LF and copies all
 * other characters as they are; DocumentPositionOf counts a CR LF pair as one document character.
 */
#include "ui/message_box_text.h"

#include <QTextDocument>
#include <algorithm>
#include <limits>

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
    std::u16string message;
    message.reserve(static_cast<std::size_t>(raw.size()) + 16);
    for (const QChar c : raw) {
        if (IsDocumentBreak(c.unicode())) {
            message += u"\r\n";
        } else {
            message += c.unicode();
        }
    }
    return message;
}

QString DocumentTextOf(std::u16string_view message) {
    return QString::fromUtf16(message.data(), static_cast<qsizetype>(message.size()));
}

int DocumentPositionOf(std::u16string_view message, std::size_t position) {
    const std::size_t end = std::min(position, message.size());
    std::size_t documentPosition = 0;
    for (std::size_t i = 0; i < end;) {
        const bool pair = message[i] == u'\r' && i + 1 < message.size() && message[i + 1] == u'\n';
        // A position between CR and LF maps to the one before the pair: for "a\r\nb" and position
        // 2, 'a' counts 1, then the pair stops the walk, giving 1.
        if (pair && i + 1 == end) {
            break;
        }
        i += pair ? 2 : 1;
        ++documentPosition;
    }
    // Clamped so that a message longer than an int can hold gives the largest int instead of
    // wrapping.
    return static_cast<int>(
        std::min<std::size_t>(documentPosition, std::numeric_limits<int>::max()));
}

}  // namespace zarventa
