/*
 * A plain-text box that takes only text and holds long lines in pieces. Pastes and drops without
 * text stop at HoldsText. A paste that would make a piece longer than kPieceLength, or that lands
 * in a continuing piece, goes through InsertInPieces. A copy that spans piece breaks leaves them
 * out. Enter in a continuing piece inserts a real line break, and keys step over piece breaks.
 */
#include "ui/message/message_box.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <vector>

#include "ui/message/message_box_pieces.h"

namespace zarventa {
namespace {

bool HoldsText(const QMimeData* source) {
    // Data that is null, that has no format at all, or that has no text is refused before the base
    // class reads it.
    return source != nullptr && !source->formats().isEmpty() && source->hasText();
}

}  // namespace

bool MessageBox::canInsertFromMimeData(const QMimeData* source) const {
    return HoldsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void MessageBox::insertFromMimeData(const QMimeData* source) {
    if (!HoldsText(source)) {
        return;
    }
    const QString text = source->text();
    QTextCursor cursor = textCursor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    // first.length() includes the block's separator. A paste that still fits in one piece of a
    // block that does not continue a line goes the ordinary way.
    if (text.size() + first.length() <= kPieceLength && !ContinuesLine(first)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // A line that grows long goes on in pieces; a line break does not take over the mark
    // of the piece that it splits.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertInPieces(cursor, {reinterpret_cast<const char16_t*>(text.utf16()),
                            static_cast<std::size_t>(text.size())});
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

QMimeData* MessageBox::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    const std::vector<int> breaks = PieceBreaksOf(*document());
    const bool spansPieces = std::ranges::any_of(breaks, [&](int at) {
        // A break exactly at selectionEnd lies outside the selection and does not count.
        return at >= cursor.selectionStart() && at < cursor.selectionEnd();
    });
    if (!spansPieces) {
        return QPlainTextEdit::createMimeDataFromSelection();
    }
    // As Qt's override contract says, the caller takes ownership of the returned data.
    auto* copied = new QMimeData;
    copied->setText(SelectedTextWithoutPieceBreaks(cursor));
    return copied;
}

void MessageBox::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly()) {
        QTextCursor cursor = textCursor();
        if (event->matches(QKeySequence::InsertParagraphSeparator) &&
            ContinuesLine(document()->findBlock(cursor.selectionStart()))) {
            InsertLineBreak(cursor);
            setTextCursor(cursor);
            ensureCursorVisible();
            event->accept();
            return;
        }
        // Runs before the base class handles the key, so the key acts from the far side of a piece
        // break.
        if (StepOverPieceBreak(cursor, *event)) {
            setTextCursor(cursor);
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace zarventa
