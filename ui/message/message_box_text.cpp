#include "ui/message/message_box_text.h"

#include <QTextDocument>
#include <algorithm>
#include <limits>

#include "platform/qt_text.h"
#include "ui/message/message_box_pieces.h"

namespace zarventa {

bool IsDocumentBreak(char16_t c) {
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\xFDD0' ||
           c == u'\xFDD1';
}

namespace {

// Walks the breaks between pieces in ascending order: is the next one at `at`?
class PieceBreakWalk {
  public:
    explicit PieceBreakWalk(const std::vector<int>& breaks) : breaks_(breaks) {}
    bool At(std::size_t at) {
        while (next_ < breaks_.size() && static_cast<std::size_t>(breaks_[next_]) < at) {
            ++next_;
        }
        return next_ < breaks_.size() && static_cast<std::size_t>(breaks_[next_]) == at;
    }

  private:
    const std::vector<int>& breaks_;
    std::size_t next_ = 0;
};

}  // namespace

std::u16string MessageFromDocument(const QTextDocument& document) {
    std::u16string message;
    MessageFromDocument(document, message);
    return message;
}

void MessageFromDocument(const QTextDocument& document, std::u16string& message) {
    // toPlainText would also turn no-break spaces into spaces.
    const QString raw = document.toRawText();
    const std::u16string_view text(reinterpret_cast<const char16_t*>(raw.utf16()),
                                   static_cast<std::size_t>(raw.size()));
    const std::vector<int> pieceBreaks = PieceBreaksOf(document);
    PieceBreakWalk pieceBreak(pieceBreaks);
    message.clear();
    message.reserve(text.size() + text.size() / 16);
    std::size_t runStart = 0;
    const auto breakAt = [&](std::size_t i) {
        message.append(text.substr(runStart, i - runStart));
        if (!pieceBreak.At(i)) {
            message += u"\r\n";
        }
        runStart = i + 1;
    };
    // This runs at every keystroke. A typed text breaks its lines with paragraph
    // separators alone, which Qt's search finds many characters at a time; the runs
    // between them are copied whole.
    const bool paragraphsOnly = !raw.contains(QChar::LineSeparator) &&
                                !raw.contains(QChar(0xFDD0)) && !raw.contains(QChar(0xFDD1));
    if (paragraphsOnly) {
        for (qsizetype at = raw.indexOf(QChar::ParagraphSeparator); at >= 0;
             at = raw.indexOf(QChar::ParagraphSeparator, at + 1)) {
            breakAt(static_cast<std::size_t>(at));
        }
    } else {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (IsDocumentBreak(text[i])) {
                breakAt(i);
            }
        }
    }
    message.append(text.substr(runStart));
}

QString DocumentTextOf(std::u16string_view message) {
    return QStringOf(message);
}

int DocumentPositionOf(std::u16string_view message, std::size_t position,
                       const std::vector<int>& pieceBreaks) {
    return DocumentPositionsOf(message, {position}, pieceBreaks).front();
}

std::vector<int> DocumentPositionsOf(std::u16string_view message,
                                     const std::vector<std::size_t>& ascending,
                                     const std::vector<int>& pieceBreaks) {
    std::vector<int> positions;
    positions.reserve(ascending.size());
    // Each CR LF pair before a position is one character in the box; only a CR can begin
    // one, so the walk jumps from CR to CR.
    std::size_t pairs = 0;
    std::size_t i = 0;
    // The k-th break between pieces (from 0) stands before the character that is
    // breaks[k] - k in the document without those breaks.
    std::size_t piecesBefore = 0;
    for (const std::size_t wanted : ascending) {
        const std::size_t end = std::min(wanted, message.size());
        while (i + 1 < end) {
            const std::size_t cr = message.find(u'\r', i);
            if (cr == std::u16string_view::npos || cr + 1 >= end) {
                i = end - 1;
                break;
            }
            if (message[cr + 1] == u'\n') {
                ++pairs;
                i = cr + 2;
            } else {
                i = cr + 1;
            }
        }
        const bool insidePair = end > 0 && i + 1 == end && end < message.size() &&
                                message[end - 1] == u'\r' && message[end] == u'\n';
        const std::size_t withoutPieces = end - pairs - (insidePair ? 1 : 0);
        while (piecesBefore < pieceBreaks.size() &&
               static_cast<std::size_t>(pieceBreaks[piecesBefore]) - piecesBefore < withoutPieces) {
            ++piecesBefore;
        }
        positions.push_back(ClampedInt(withoutPieces + piecesBefore));
    }
    return positions;
}

}  // namespace zarventa
