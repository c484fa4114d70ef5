#include "ui/message/message_box_pieces.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "platform/qt_text.h"

namespace zarventa {
namespace {

constexpr int kContinuesLineProperty = QTextFormat::UserProperty + 0x2A1;

// A piece ends after a space among its last characters when there is one, so that its
// end looks like the box's own wrapping.
constexpr std::size_t kSpaceSearch = 64;

QTextBlockFormat WithMark(QTextBlockFormat format, bool continuesLine) {
    if (continuesLine) {
        format.setProperty(kContinuesLineProperty, true);
    } else {
        format.clearProperty(kContinuesLineProperty);
    }
    return format;
}

// The characters that QTextCursor::insertText turns into a block break.
bool IsLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == u'\xFDD0' ||
           c == u'\xFDD1';
}

// How much of `run` fits into the `room` left in the piece: up to a space near the end,
// and never between the two halves of a surrogate pair.
std::size_t PieceEnd(std::u16string_view run, std::size_t room) {
    if (room == 0) {
        return 0;
    }
    for (std::size_t end = room; end > 0 && end + kSpaceSearch > room; --end) {
        if (run[end - 1] == u' ') {
            return end;
        }
    }
    return QChar::isHighSurrogate(run[room - 1]) ? room - 1 : room;
}

// Inserts one line of text without breaks, in pieces; `onLine` counts the characters of
// the block before the cursor.
void InsertLine(QTextCursor& cursor, std::u16string_view line, std::size_t& onLine) {
    constexpr auto kPiece = static_cast<std::size_t>(kPieceLength);
    while (!line.empty()) {
        const std::size_t room = onLine < kPiece ? kPiece - onLine : 0;
        if (line.size() <= room) {
            cursor.insertText(QStringOf(line));
            onLine += line.size();
            return;
        }
        const std::size_t end = PieceEnd(line, room);
        if (end > 0) {
            cursor.insertText(QStringOf(line.substr(0, end)));
        }
        cursor.insertBlock(WithMark(cursor.blockFormat(), true));
        line.remove_prefix(end);
        onLine = 0;
    }
}

}  // namespace

bool ContinuesLine(const QTextBlock& block) {
    return block.isValid() && block.previous().isValid() &&
           block.blockFormat().boolProperty(kContinuesLineProperty);
}

void InsertInPieces(QTextCursor& cursor, std::u16string_view text) {
    auto onLine = static_cast<std::size_t>(cursor.positionInBlock());
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i])) {
            continue;
        }
        InsertLine(cursor, text.substr(lineStart, i - lineStart), onLine);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        }
        InsertLineBreak(cursor);
        onLine = 0;
        lineStart = i + 1;
    }
    InsertLine(cursor, text.substr(lineStart), onLine);
}

void InsertLineBreak(QTextCursor& cursor) {
    cursor.insertBlock(WithMark(cursor.blockFormat(), false));
}

std::vector<int> PieceBreaksOf(const QTextDocument& document) {
    // Only when a format with the mark exists is every block looked at.
    const QList<QTextFormat> formats = document.allFormats();
    std::vector<int> marked;
    for (qsizetype i = 0; i < formats.size(); ++i) {
        if (formats[i].isBlockFormat() && formats[i].boolProperty(kContinuesLineProperty)) {
            marked.push_back(static_cast<int>(i));
        }
    }
    std::vector<int> breaks;
    if (marked.empty()) {
        return breaks;
    }
    for (QTextBlock block = document.begin().next(); block.isValid(); block = block.next()) {
        if (std::ranges::find(marked, block.blockFormatIndex()) != marked.end()) {
            breaks.push_back(block.position() - 1);
        }
    }
    return breaks;
}

QString SelectedTextWithoutPieceBreaks(const QTextCursor& cursor) {
    // Between blocks the selected text holds a paragraph separator.
    const QString selected = cursor.selectedText();
    const int start = cursor.selectionStart();
    QString text;
    text.reserve(selected.size());
    qsizetype from = 0;
    for (const int at : PieceBreaksOf(*cursor.document())) {
        const qsizetype i = at - start;
        if (i >= 0 && i < selected.size()) {
            text += QStringView(selected).mid(from, i - from);
            from = i + 1;
        }
    }
    text += QStringView(selected).mid(from);
    // As QTextDocument::toPlainText, which a copy of the box's text goes through.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::Nbsp, u' ');
    return text;
}

bool StepOverPieceBreak(QTextCursor& cursor, const QKeyEvent& key) {
    const bool selecting =
        key.matches(QKeySequence::SelectPreviousChar) || key.matches(QKeySequence::SelectNextChar);
    const bool alone = !cursor.hasSelection();
    const bool plainBackspace =
        key.key() == Qt::Key_Backspace &&
        (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    const bool back = key.matches(QKeySequence::SelectPreviousChar) ||
                      (alone && (key.matches(QKeySequence::MoveToPreviousChar) || plainBackspace));
    const bool forward =
        key.matches(QKeySequence::SelectNextChar) ||
        (alone && (key.matches(QKeySequence::MoveToNextChar) || key.matches(QKeySequence::Delete)));
    const QTextCursor::MoveMode mode =
        selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    if (back && cursor.atBlockStart() && ContinuesLine(cursor.block())) {
        return cursor.movePosition(QTextCursor::PreviousCharacter, mode);
    }
    if (forward && cursor.atBlockEnd() && ContinuesLine(cursor.block().next())) {
        return cursor.movePosition(QTextCursor::NextCharacter, mode);
    }
    return false;
}

}  // namespace zarventa
