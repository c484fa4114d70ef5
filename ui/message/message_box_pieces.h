#pragma once

// Qt lays out a whole paragraph again at every change of it, and its place on screen
// needs the whole paragraph laid out: a paragraph of millions of characters takes
// seconds each time. The message box therefore holds a long line of the message in
// pieces of a few thousand characters, each a block of its own. A block that continues
// the line of the block before it carries a mark in its block format; the break before it
// is no line break of the message, and the message that the commands read has no trace
// of it. Block formats go into the undo history, so undoing and redoing keep the marks.

#include <QString>
#include <string_view>
#include <vector>

class QKeyEvent;
class QTextBlock;
class QTextBlockFormat;
class QTextCursor;
class QTextDocument;

namespace zarventa {

// The most characters that a write or a paste puts into one piece; typing can make a
// piece longer.
inline constexpr int kPieceLength = 2048;

// The break before `block` only splits a long line.
bool ContinuesLine(const QTextBlock& block);

// Inserts `text` at the cursor, which stays behind it. CR LF, CR, LF and a paragraph
// separator are line breaks, as when the box takes a whole text; a line that would grow
// beyond a piece goes on in new pieces. Wrap it in an edit block: it makes many edits.
void InsertInPieces(QTextCursor& cursor, std::u16string_view text);

// Inserts a line break at the cursor (replacing its selection): a new block that does not
// take over the mark of the piece it splits.
void InsertLineBreak(QTextCursor& cursor);

// The document positions of the breaks between pieces, ascending.
std::vector<int> PieceBreaksOf(const QTextDocument& document);

// The text of the cursor's selection as a copy gives it, with the breaks between pieces
// left out.
QString SelectedTextWithoutPieceBreaks(const QTextCursor& cursor);

// A key that moves over or deletes the character beside the caret, where a break between
// pieces stands: the caret first steps over that break, so that the key acts on the
// character that the user sees beside it. Returns whether `cursor` moved.
bool StepOverPieceBreak(QTextCursor& cursor, const QKeyEvent& key);

}  // namespace zarventa
