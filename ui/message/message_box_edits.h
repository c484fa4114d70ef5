#pragma once

// Follows the message box's document change by change, so that the message can follow
// the box at the cost of what changed: a copy of the whole text at every keystroke costs
// a long message more than everything else together. Qt tells each change as a stretch
// of document positions; this keeps the breaks between pieces up to date as they come,
// and gives what changed since it was last asked as one edit of the message (CR LF line
// breaks, without the breaks between pieces).

#include <QObject>
#include <cstddef>
#include <optional>
#include <vector>

#include "ui/message/message_edit.h"

class QTextDocument;

namespace zarventa {

class MessageBoxEdits final : public QObject {
  public:
    // Starts from the document as it stands.
    explicit MessageBoxEdits(QTextDocument& document);

    // What changed in the message since the last Take or Forget, as one edit of the
    // message as it was then; nothing when nothing changed.
    std::optional<MessageEdit> Take();
    // The changes so far are of no interest: the next Take starts from the box as it
    // stands now.
    void Forget();

    // The length of the message that the box holds now.
    std::size_t MessageLength() const;
    // The breaks between pieces, as PieceBreaksOf gives them.
    const std::vector<int>& PieceBreaks() const { return pieceBreaks_; }

  private:
    // A stretch of the document as it stands, [from, to).
    struct Stretch {
        int from = 0;
        int to = 0;
    };

    void Changed(int position, int removed, int added);
    void TakeWholeDocument();
    // Every piece break in [from - 1, to).
    std::vector<int> PieceBreaksBetween(int from, int to) const;
    std::size_t PieceBreaksBefore(int position) const;
    std::size_t MessagePositionOf(int position) const;
    std::size_t MessageLengthAfter(int position) const;
    std::u16string MessageOf(const Stretch& stretch) const;
    int DocumentEnd() const;

    QTextDocument& document_;
    std::vector<int> pieceBreaks_;
    // The document's character count at the last change it told of.
    int characterCount_ = 0;
    // The message length when the changes were last taken.
    std::size_t takenLength_ = 0;
    // What changed since then, in the document as it stands.
    std::optional<Stretch> changed_;
};

}  // namespace zarventa
