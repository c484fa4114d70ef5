/*
 * Turns the box's document into a given CR LF text by rewriting only the stretch that differs, as
 * one Qt edit block, and can take that edit back. DifferenceOf compares the two message texts from
 * both ends and widens the stretch so that no CR LF pair is split. Write maps the stretch's two
 * ends to document positions with the document's current piece breaks, removes that range and
 * inserts the new stretch in pieces. TakeBackLastEdit undoes the last edit block, drops what it
 * could redo, and restores the old selection clamped to the shorter text.
 */
#include "ui/message/message_box_writer.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "ui/message/message_box_pieces.h"
#include "ui/message/message_box_text.h"

namespace zarventa {
namespace {

// `shown`[start, shownEnd) becomes `text`[start, textEnd); the rest is the same.
struct Difference {
    std::size_t start = 0;
    std::size_t shownEnd = 0;
    std::size_t textEnd = 0;
};

Difference DifferenceOf(std::u16string_view shown, std::u16string_view text) {
    const std::size_t shorter = std::min(shown.size(), text.size());
    std::size_t start = static_cast<std::size_t>(
        std::mismatch(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(shorter),
                      text.begin())
            .first -
        shown.begin());
    // A CR LF pair is one character in the box: the stretch takes it whole.
    if (start > 0 && shown[start - 1] == u'\r') {
        --start;
    }
    std::size_t same = 0;
    // The suffix may use only what the prefix left of the shorter text, so the two never overlap
    // and shownEnd and textEnd never fall below start.
    while (same < shorter - start &&
           shown[shown.size() - 1 - same] == text[text.size() - 1 - same]) {
        ++same;
    }
    // A common suffix that begins with LF leaves its CR in the stretch; giving the LF back keeps
    // the pair whole. Example: shown "x\r\n", text "x\n" give start 1 and same 1, then same 0, so
    // shown[1,3) becomes text[1,2).
    if (same > 0 && shown[shown.size() - same] == u'\n') {
        --same;
    }
    return {start, shown.size() - same, text.size() - same};
}

}  // namespace

void MessageBoxWriter::Write(std::u16string_view shown, std::u16string_view text,
                             bool joinLastEdit) {
    if (shown != text) {
        const Difference difference = DifferenceOf(shown, text);
        QTextDocument& document = *box_.document();
        const std::vector<int> ends = DocumentPositionsOf(
            shown, {difference.start, difference.shownEnd}, PieceBreaksOf(document));
        QTextCursor cursor(&document);
        // Joined writes make one undo step, so a run that ends where it began can be taken back
        // whole.
        if (joinLastEdit) {
            cursor.joinPreviousEditBlock();
        } else {
            cursor.beginEditBlock();
        }
        // The removal must come before the insertion, since the positions count the document as it
        // stands.
        cursor.setPosition(ends[0]);
        cursor.setPosition(ends[1], QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        InsertInPieces(cursor,
                       text.substr(difference.start, difference.textEnd - difference.start));
        cursor.endEditBlock();
    }
    box_.moveCursor(QTextCursor::Start);
}

void MessageBoxWriter::TakeBackLastEdit() {
    const QTextCursor shown = box_.textCursor();
    const int anchor = shown.anchor();
    const int position = shown.position();
    QTextDocument& document = *box_.document();
    document.undo();
    // Dropping the redo stack keeps the taken-back edit from coming back on Ctrl+Y.
    document.clearUndoRedoStacks(QTextDocument::RedoStack);
    // characterCount counts the document's closing separator, so the last caret position is one
    // less.
    const int end = std::max(0, document.characterCount() - 1);
    QTextCursor cursor(&document);
    cursor.setPosition(std::min(anchor, end));
    cursor.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
    box_.setTextCursor(cursor);
}

}  // namespace zarventa
