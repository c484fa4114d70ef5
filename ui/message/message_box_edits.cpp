/*
 * Turns the document's contentsChange signals into message edits. Each signal updates the sorted
 * list of piece-break positions and widens one changed stretch in current document positions. Take
 * then turns that stretch into a MessageEdit in message positions: each block separator adds one,
 * so that a line break becomes CR LF, and each piece break takes two away. takenLength_ holds the
 * message length at the last Take or Forget, and the removed count is derived from it. When a
 * signal does not add up, the whole document becomes the stretch.
 */
#include "ui/message/message_box_edits.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "ui/message/message_box_pieces.h"
#include "ui/message/message_box_text.h"

namespace zarventa {

MessageBoxEdits::MessageBoxEdits(QTextDocument& document)
    : document_(document),
      pieceBreaks_(PieceBreaksOf(document)),
      characterCount_(document.characterCount()) {
    // Assigned in the body because MessageLength reads pieceBreaks_, which the initializer list
    // has just filled.
    takenLength_ = MessageLength();
    connect(&document, &QTextDocument::contentsChange, this, &MessageBoxEdits::Changed);
}

std::optional<MessageEdit> MessageBoxEdits::Take() {
    if (document_.characterCount() != characterCount_) {
        // A change that Qt did not tell of (it tells none made while it tells of one).
        TakeWholeDocument();
    }
    if (!changed_) {
        return std::nullopt;
    }
    const Stretch stretch = *changed_;
    changed_.reset();
    // The message after the stretch is unchanged, so the old length minus that tail minus the
    // start is what was removed. Example: takenLength_ 10, start 4 and 3 units after give removed
    // 3.
    MessageEdit edit{MessagePositionOf(stretch.from), 0, MessageOf(stretch)};
    const std::size_t after = MessageLengthAfter(stretch.to);
    if (edit.start + after <= takenLength_) {
        edit.removed = takenLength_ - after - edit.start;
    } else {
        // The stretch that Qt told of missed part of the change.
        pieceBreaks_ = PieceBreaksOf(document_);
        // Falls back to replacing the whole message with the whole document.
        edit = {0, takenLength_, MessageOf({0, DocumentEnd()})};
    }
    takenLength_ = MessageLength();
    return edit;
}

void MessageBoxEdits::Forget() {
    if (document_.characterCount() != characterCount_) {
        pieceBreaks_ = PieceBreaksOf(document_);
        characterCount_ = document_.characterCount();
    }
    changed_.reset();
    takenLength_ = MessageLength();
}

std::size_t MessageBoxEdits::MessageLength() const {
    // Each block separator but a piece break is a CR LF pair in the message.
    const auto separators = static_cast<std::size_t>(document_.blockCount() - 1);
    // Example: blocks "ab" and "cd" give characterCount 6 and DocumentEnd 5. With one separator
    // the length is 6, which is "ab\r\ncd". If that separator is a piece break, the length is 4,
    // which is "abcd".
    return static_cast<std::size_t>(DocumentEnd()) + separators - 2 * pieceBreaks_.size();
}

void MessageBoxEdits::Changed(int position, int removed, int added) {
    const int count = document_.characterCount();
    const int end = count - 1;
    // The count's change must equal added minus removed. Otherwise some change went untold, and
    // everything is taken again.
    if (position < 0 || removed < 0 || added < 0 || position > end ||
        count - characterCount_ != added - removed) {
        TakeWholeDocument();
        return;
    }
    characterCount_ = count;
    const int oldEnd = position + removed;
    const int delta = added - removed;
    const int to = std::min(position + added, end);
    // The separator before the block of `position` is part of the change: a change of
    // that block's format makes it a piece break or a line break.
    const int blockStart = document_.findBlock(position).position();
    const auto first = std::ranges::lower_bound(pieceBreaks_, blockStart - 1);
    // Breaks in [first, last) lie in the touched stretch and are rescanned. Those from last on lie
    // after the old end and only shift by delta.
    const auto last = std::lower_bound(first, pieceBreaks_.end(), oldEnd);
    for (auto moved = last; moved != pieceBreaks_.end(); ++moved) {
        *moved += delta;
    }
    const std::vector<int> fresh = PieceBreaksBetween(blockStart, to);
    const auto at = pieceBreaks_.erase(first, last);
    pieceBreaks_.insert(at, fresh.begin(), fresh.end());

    Stretch now{std::max(blockStart - 1, 0), to};
    if (changed_) {
        // The stretch changed before, moved as this change moved the text after it.
        const auto moved = [&](int x) {
            // Positions before the change stay put, positions after its old end shift by delta,
            // and positions inside it collapse to its new end.
            if (x <= position) {
                return x;
            }
            return x >= oldEnd ? x + delta : to;
        };
        now.from = std::min(now.from, moved(changed_->from));
        // The merged end is clamped, since a shifted end may pass the current document's end.
        now.to = std::min(std::max(now.to, moved(changed_->to)), end);
    }
    changed_ = now;
}

void MessageBoxEdits::TakeWholeDocument() {
    pieceBreaks_ = PieceBreaksOf(document_);
    characterCount_ = document_.characterCount();
    changed_ = Stretch{0, DocumentEnd()};
}

std::vector<int> MessageBoxEdits::PieceBreaksBetween(int from, int to) const {
    std::vector<int> breaks;
    for (QTextBlock block = document_.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() >= from && ContinuesLine(block)) {
            breaks.push_back(block.position() - 1);
        }
    }
    return breaks;
}

std::size_t MessageBoxEdits::PieceBreaksBefore(int position) const {
    return static_cast<std::size_t>(std::ranges::lower_bound(pieceBreaks_, position) -
                                    pieceBreaks_.begin());
}

std::size_t MessageBoxEdits::MessagePositionOf(int position) const {
    const auto separators = static_cast<std::size_t>(document_.findBlock(position).blockNumber());
    return static_cast<std::size_t>(position) + separators - 2 * PieceBreaksBefore(position);
}

std::size_t MessageBoxEdits::MessageLengthAfter(int position) const {
    const int end = DocumentEnd();
    const auto separators = static_cast<std::size_t>(document_.blockCount() - 1 -
                                                     document_.findBlock(position).blockNumber());
    // Counts the piece breaks at or after position.
    const std::size_t pieceBreaks = pieceBreaks_.size() - PieceBreaksBefore(position);
    return static_cast<std::size_t>(end - position) + separators - 2 * pieceBreaks;
}

std::u16string MessageBoxEdits::MessageOf(const Stretch& stretch) const {
    std::u16string message;
    if (stretch.from >= stretch.to) {
        return message;
    }
    // A selection's text is the document's own characters, block separators included.
    QTextCursor cursor(&document_);
    cursor.setPosition(stretch.from);
    cursor.setPosition(stretch.to, QTextCursor::KeepAnchor);
    const QString raw = cursor.selectedText();
    const std::u16string_view text(reinterpret_cast<const char16_t*>(raw.utf16()),
                                   static_cast<std::size_t>(raw.size()));
    message.reserve(text.size());
    auto pieceBreak = std::ranges::lower_bound(pieceBreaks_, stretch.from);
    std::size_t runStart = 0;
    // Each document break becomes CR LF unless a piece break sits at that position, in which case
    // it is dropped. The pieceBreak iterator only moves forward, because the breaks come in
    // ascending order.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsDocumentBreak(text[i])) {
            continue;
        }
        message.append(text.substr(runStart, i - runStart));
        runStart = i + 1;
        const int at = stretch.from + static_cast<int>(i);
        while (pieceBreak != pieceBreaks_.end() && *pieceBreak < at) {
            ++pieceBreak;
        }
        if (pieceBreak == pieceBreaks_.end() || *pieceBreak != at) {
            message += u"\r\n";
        }
    }
    message.append(text.substr(runStart));
    return message;
}

int MessageBoxEdits::DocumentEnd() const {
    // The count includes the final paragraph separator. The max keeps an empty count from giving
    // -1.
    return std::max(document_.characterCount() - 1, 0);
}

}  // namespace zarventa
