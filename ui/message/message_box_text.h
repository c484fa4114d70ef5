#pragma once

// Between the message as the commands see it (a line break is CR LF, two characters)
// and the message box's document (a line break is one block separator; a long line may
// be held in pieces, whose breaks are no characters of the message).

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QTextDocument;

namespace zarventa {

// The characters of a document that break a line of the message, as MessageFromDocument
// takes them.
bool IsDocumentBreak(char16_t c);

// The document's text with each line or paragraph break as CR LF, and without the breaks
// between the pieces of a long line. Nothing else is changed: a no-break space stays one.
std::u16string MessageFromDocument(const QTextDocument& document);
// The same into `message`, whose storage is used again: for a long message, a fresh one
// at every keystroke costs more than the copy itself.
void MessageFromDocument(const QTextDocument& document, std::u16string& message);

// The text to put into the box; the box turns CR LF, and a CR or LF alone, into one
// break each.
QString DocumentTextOf(std::u16string_view message);

// The box position of a message position, in a document whose pieces break at
// `pieceBreaks` (ascending document positions). A position inside a CR LF pair is taken
// as the one before the pair, and one where pieces meet as the end of the first.
int DocumentPositionOf(std::u16string_view message, std::size_t position,
                       const std::vector<int>& pieceBreaks = {});

// The box positions of ascending message positions, in one pass over the message.
std::vector<int> DocumentPositionsOf(std::u16string_view message,
                                     const std::vector<std::size_t>& ascending,
                                     const std::vector<int>& pieceBreaks = {});

}  // namespace zarventa
