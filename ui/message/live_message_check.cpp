/*
 * Shows, while the user types, what an Encode of the message would refuse. It underlines each
 * place that cannot be hidden, colours the length counter and sets its tooltip, and writes an
 * accessible description for the message box. Update is the entry point. In plain mode it asks
 * marks_ for the marks, then ShowMarks maps them from message positions to document positions and
 * installs them as extra selections, and ShowCounter weighs the message against the room that
 * RoomNow caches per keyword and picture size. In protected mode UpdateProtected speaks only of
 * the sealed envelope. The viewport's event filter answers tooltip events with the Encode's words
 * for the underlined place under the pointer.
 */
#include "ui/message/live_message_check.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolTip>
#include <algorithm>

#include "codec/utf8_text.h"
#include "commands/dialog_texts.h"
#include "commands/protected_commands.h"
#include "platform/qt_text.h"
#include "platform/translated_text.h"
#include "ui/access/contrast.h"
#include "ui/message/marks_description.h"
#include "ui/message/message_box_pieces.h"
#include "ui/message/message_box_text.h"
#include "ui/message/message_mirror.h"
#include "ui/picture/picture_document.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

// Red, made lighter on a dark box and darker on a pale one where plain red would not
// stand out enough.
QTextCharFormat MarkFormat(const QColor& background) {
    QTextCharFormat format;
    // The colour comes from ReadableOn against the box's background, so the wavy line stays
    // visible on both dark and pale boxes.
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(ReadableOn(Qt::red, background));
    return format;
}

// Why the counter's characters are not the symbols: empty when they are the same.
QString CounterDifference(const std::u16string& message, std::size_t symbols) {
    // Equal lengths mean each UTF-16 unit is one symbol, so there is nothing to explain.
    if (message.size() == symbols) {
        return {};
    }
    // Each CR LF pair is two units of the message but one symbol.
    std::size_t lineBreaks = 0;
    for (std::size_t at = message.find(u"\r\n"); at != std::u16string::npos;
         at = message.find(u"\r\n", at + 2)) {
        ++lineBreaks;
    }
    // The min keeps the subtraction from wrapping when symbols plus line breaks exceed the length;
    // left is then 0. Example: 6 units with one CR LF and 4 symbols give left = 6 - 5 = 1.
    const std::size_t left = message.size() - std::min(message.size(), symbols + lineBreaks);
    // TRANSLATORS: %1 the characters that the counter shows, %2 those left out.
    const QString text =
        left == 0 ? TrQ("The counter shows %1 characters: a line break counts as two characters "
                        "and is one symbol.")
        : lineBreaks == 0
            ? TrQN(
                  "The counter shows %1 characters: %2 character without a symbol "
                  "(underlined) is left out.",
                  "The counter shows %1 characters: %2 characters without a symbol "
                  "(underlined) are left out.",
                  left)
            : TrQN(
                  "The counter shows %1 characters: a line break counts as two characters and "
                  "is one symbol, and %2 character without a symbol (underlined) is left out.",
                  "The counter shows %1 characters: a line break counts as two characters and "
                  "is one symbol, and %2 characters without a symbol (underlined) are left out.",
                  left);
    // The leading newline puts the note on its own line under the tooltip's first sentence; only
    // the texts that mention left out characters take the second argument.
    return u"\n"_s + (left == 0 ? text.arg(message.size()) : text.arg(message.size()).arg(left));
}

QString CounterToolTip(const std::u16string& message, std::size_t symbols, const KeywordRoom& room,
                       const std::optional<EncodeRefusal>& refusal, std::size_t marks) {
    const QString has =
        TrQN("The message has %1 symbol", "The message has %1 symbols", symbols).arg(symbols);
    // A refused keyword gives no fit count, so the tip ends after the difference note, without the
    // Encode's refusal or the note on capped marks.
    if (room.refusal) {
        return TrQ("%1; the keyword cannot be used: %2").arg(has, QStringOf(room.refusal->text)) +
               CounterDifference(message, symbols);
    }
    const std::uint64_t fit = room.room.SymbolsThatFit();
    QString tip = TrQN("%1; %2 fits with this keyword in this picture.",
                       "%1; %2 fit with this keyword in this picture.", fit)
                      .arg(has)
                      .arg(fit);
    tip += CounterDifference(message, symbols);
    if (refusal) {
        tip += u"\n"_s + QStringOf(refusal->text);
    }
    // marks is the full count, while only kMostMarksShown of them are underlined.
    if (marks > LiveMessageCheck::kMostMarksShown) {
        tip += TrQ(u"\nOnly the first %1 of the %2 places that cannot be hidden are underlined.")
                   .arg(LiveMessageCheck::kMostMarksShown)
                   .arg(marks);
    }
    return tip;
}

}  // namespace

// Parented to the message box, so it is deleted with it. counterPalette_ keeps the label's palette
// as it was at construction; Clear restores it and ShowCounterWarning starts from it.
LiveMessageCheck::LiveMessageCheck(QPlainTextEdit& messageBox, const QLineEdit& keywordBox,
                                   QLabel& lengthCounter, const MessageMirror& message,
                                   const PictureDocument& picture)
    : QObject(&messageBox),
      messageBox_(messageBox),
      keywordBox_(keywordBox),
      lengthCounter_(lengthCounter),
      message_(message),
      picture_(picture),
      counterPalette_(lengthCounter.palette()) {
    // Tooltip events for the text area go to the viewport, not to the box itself, so the filter
    // watches the viewport.
    messageBox_.viewport()->installEventFilter(this);
}

void LiveMessageCheck::Update() {
    const std::u16string& message = message_.Text();
    // In protected mode every character can be hidden, so no marks are computed at all.
    if (protected_) {
        UpdateProtected(message);
        return;
    }
    std::optional<EditedStretch> edit;
    // With the same revision nothing was typed (only the keyword or the picture changed), so an
    // empty stretch is passed. With exactly one revision more, that edit is passed. For any other
    // gap, such as 7 to 10, marks_ gets no stretch to go by.
    if (checkedRevision_ == message_.Revision()) {
        edit = EditedStretch{};
    } else if (checkedRevision_ && *checkedRevision_ + 1 == message_.Revision()) {
        edit = message_.LastEdit();
    }
    // Recorded before Marks, so the next Update measures its gap from this revision.
    checkedRevision_ = message_.Revision();
    const MessageMarks marks = marks_.Marks(message, edit);
    ShowMarks(message, marks);
    ShowCounter(message, marks);
    messageBox_.setAccessibleDescription(MarksDescription(message, marks));
}

// Leaves checkedRevision_ alone. Because selections_ ends up empty, the next ShowMarks finds the
// lists unequal and installs the marks again.
void LiveMessageCheck::Clear() {
    ClearMarks();
    lengthCounter_.setPalette(counterPalette_);
    lengthCounter_.setToolTip({});
    messageBox_.setAccessibleDescription({});
}

// Recomputes only when the keyword text or the carrier's width or height differs from the cached
// key. The first call always computes, because roomKey_ starts empty. The returned reference
// changes meaning at the next call with a different key.
const KeywordRoom& LiveMessageCheck::RoomNow() {
    const CarrierImage& carrier = picture_.Carrier();
    RoomKey key{keywordBox_.text(), carrier.Width(), carrier.Height()};
    if (key != roomKey_) {
        room_ = RoomForKeyword(key.keyword.toStdU16String(), carrier);
        roomKey_ = std::move(key);
    }
    return room_;
}

void LiveMessageCheck::ShowMarks(const std::u16string& message, const MessageMarks& marks) {
    // Mark i's start goes to slot 2i and its end to slot 2i + 1, so one DocumentPositionsOf call
    // converts them all. Example: a mark at 5 with length 2 adds 5 and 7. The piece breaks are
    // needed because the document's positions differ from the message's.
    std::vector<std::size_t> ends;
    ends.reserve(2 * marks.kept.size());
    for (const MessageMark& mark : marks.kept) {
        ends.push_back(mark.start);
        ends.push_back(mark.start + mark.length);
    }
    const std::vector<int> inBox =
        DocumentPositionsOf(message, ends, PieceBreaksOf(*messageBox_.document()));
    shown_.clear();
    for (std::size_t i = 0; i < marks.kept.size(); ++i) {
        shown_.push_back({marks.kept[i], inBox[2 * i], inBox[2 * i + 1]});
    }

    // Marks that were there before keep their places as the user types around them
    // (the box moves their cursors along): nothing to change then.
    const bool same = std::ranges::equal(
        selections_, shown_, [](const QTextEdit::ExtraSelection& selection, const ShownMark& mark) {
            return selection.cursor.selectionStart() == mark.documentStart &&
                   selection.cursor.selectionEnd() == mark.documentEnd;
        });
    if (same) {
        return;
    }
    QTextDocument* document = messageBox_.document();
    // characterCount includes the document's final paragraph separator, so the last valid cursor
    // position is count - 1. The clamp keeps a stale end from going past it.
    const int end = std::max(0, document->characterCount() - 1);
    const QTextCharFormat format = MarkFormat(messageBox_.palette().color(QPalette::Base));
    selections_.clear();
    selections_.reserve(static_cast<qsizetype>(shown_.size()));
    for (const ShownMark& mark : shown_) {
        QTextCursor cursor(document);
        cursor.setPosition(std::min(mark.documentStart, end));
        cursor.setPosition(std::min(mark.documentEnd, end), QTextCursor::KeepAnchor);
        selections_.append({cursor, format});
    }
    messageBox_.setExtraSelections(selections_);
}

// The counter turns red exactly when EncodeRefusalFrom finds a refusal for this room, message,
// marks and carrier.
void LiveMessageCheck::ShowCounter(const std::u16string& message, const MessageMarks& marks) {
    const KeywordRoom& room = RoomNow();
    const auto refusal = EncodeRefusalFrom(room, message, marks, picture_.Carrier());
    ShowCounterWarning(refusal.has_value());
    lengthCounter_.setToolTip(CounterToolTip(message, marks.symbols, room, refusal, marks.count));
}

void LiveMessageCheck::ShowCounterWarning(bool refused) {
    QPalette palette = counterPalette_;
    if (refused) {
        palette.setColor(QPalette::WindowText,
                         ReadableOn(Qt::red, counterPalette_.color(QPalette::Window)));
    }
    // An unchanged state does not set the label's palette again on every keystroke.
    if (palette != lengthCounter_.palette()) {
        lengthCounter_.setPalette(palette);
    }
}

// A protected message is sealed into Base64, which every character can go into: only
// the envelope's length against the picture and the walk can be refused.
void LiveMessageCheck::UpdateProtected(const std::u16string& message) {
    // Resetting the revision makes the next plain Update pass no edit stretch, because marks_
    // followed none of the edits made while protection was on.
    ClearMarks();
    checkedRevision_.reset();
    const KeywordRoom& room = RoomNow();
    // The envelope's size follows the message's UTF-8 bytes, not its UTF-16 length.
    const std::size_t bytes = Utf8Length(message);
    const std::size_t symbols = EnvelopeSymbols(bytes);
    // The keyword's refusal is checked first, then a picture too small for the symbols plus the
    // terminator, then the walk. The first refusal found is the one reported.
    std::optional<EncodeRefusal> refusal = room.refusal;
    if (!refusal) {
        refusal = TooSmallRefusal(picture_.Carrier(), symbols + texts::kTerminator.size());
    }
    if (!refusal) {
        refusal = WalkRefusal(room.room, symbols);
    }
    ShowCounterWarning(refusal.has_value());
    // TRANSLATORS: %1 the message's bytes, %2 the symbols they take sealed.
    const QString takes = TrQN(
                              "Protect Message With Keyword is on: the message takes %1 bytes, "
                              "sealed in %2 symbol",
                              "Protect Message With Keyword is on: the message takes %1 bytes, "
                              "sealed in %2 symbols",
                              symbols)
                              .arg(bytes)
                              .arg(symbols);
    QString tip;
    if (room.refusal) {
        tip = TrQ("%1; the keyword cannot be used: %2").arg(takes, QStringOf(room.refusal->text));
    } else {
        const std::uint64_t fit = room.room.SymbolsThatFit();
        const std::optional<std::size_t> fitBytes = EnvelopeMessageBytesFor(fit);
        // The fit in symbols is turned back into message bytes. Example: 120 bytes fit and the
        // message takes 100, so more is 20. When nothing fits, or the message already takes as
        // much or more, more is 0.
        const std::size_t more = fitBytes && *fitBytes > bytes ? *fitBytes - bytes : 0;
        // TRANSLATORS: %1 what the message takes (the sentence before), %2 the symbols that fit.
        const QString fits = TrQN("%1; %2 fits with this keyword in this picture",
                                  "%1; %2 fit with this keyword in this picture", fit)
                                 .arg(takes)
                                 .arg(fit);
        // TRANSLATORS: %1 the sentence before, %2 the bytes of the message that still fit.
        tip = TrQN(
                  "%1, so about %2 byte more of the message (a letter a-z takes one byte, an "
                  "accented letter two, a CJK character three, an emoji four).",
                  "%1, so about %2 bytes more of the message (a letter a-z takes one byte, an "
                  "accented letter two, a CJK character three, an emoji four).",
                  more)
                  .arg(fits)
                  .arg(more);
    }
    // A keyword refusal is already in the tip's first sentence, so only the other refusals are
    // appended.
    if (refusal && !room.refusal) {
        tip += u"\n"_s + QStringOf(refusal->text);
    }
    lengthCounter_.setToolTip(tip);
    QString description =
        TrQ("Protect Message With Keyword is on: Encode seals the message with the keyword, and "
            "every character can be hidden.");
    if (refusal) {
        description += u" "_s + QStringOf(refusal->text);
    }
    messageBox_.setAccessibleDescription(description);
}

// Touches the box only when something was underlined, so calling it every protected Update costs
// nothing.
void LiveMessageCheck::ClearMarks() {
    shown_.clear();
    if (!selections_.isEmpty()) {
        selections_.clear();
        messageBox_.setExtraSelections({});
    }
}

const LiveMessageCheck::ShownMark* LiveMessageCheck::MarkAtDocumentPosition(int position) const {
    // Upper_bound finds the first mark that starts after position, so only the mark before it can
    // contain position. This expects shown_ to be in ascending, non-overlapping order. Example:
    // with [3,5) and [8,9), position 4 finds [3,5); position 6 finds nothing, because 6 is not
    // below 5.
    const auto after = std::ranges::upper_bound(shown_, position, {}, &ShownMark::documentStart);
    if (after == shown_.begin()) {
        return nullptr;
    }
    const ShownMark& candidate = *std::prev(after);
    return position < candidate.documentEnd ? &candidate : nullptr;
}

QString LiveMessageCheck::ToolTipAt(const QPoint& viewportPoint) const {
    if (shown_.empty()) {
        return {};
    }
    // The cursor lands between characters: the character under the point is the one
    // before it when the point lies left of the cursor.
    const QTextCursor cursor = messageBox_.cursorForPosition(viewportPoint);
    const int position = cursor.position();
    // Example: pointing at the right half of the character at 3 gives cursor 4; the point lies
    // left of the cursor's rectangle, so position 3 is looked up.
    const bool before = viewportPoint.x() < messageBox_.cursorRect(cursor).center().x();
    const ShownMark* mark = MarkAtDocumentPosition(before ? position - 1 : position);
    if (mark == nullptr) {
        return {};
    }
    // The mark keeps the message positions from the last Update, and the words are taken from the
    // message text as it is now.
    return QStringOf(MarkRefusal(message_.Text(), mark->mark).text);
}

bool LiveMessageCheck::MoveToNextMark() {
    if (shown_.empty()) {
        return false;
    }
    QTextCursor cursor = messageBox_.textCursor();
    const int from = cursor.position();
    // Only marks that start strictly after the cursor qualify; past the last one, it wraps to the
    // first. Example: with marks at 3 and 8, a cursor at 3 moves to 8, and a cursor at 8 moves
    // back to 3.
    const auto next = std::ranges::upper_bound(shown_, from, {}, &ShownMark::documentStart);
    cursor.setPosition(next == shown_.end() ? shown_.front().documentStart : next->documentStart);
    messageBox_.setTextCursor(cursor);
    messageBox_.ensureCursorVisible();
    return true;
}

bool LiveMessageCheck::eventFilter(QObject* watched, QEvent* event) {
    const auto* help =
        event->type() == QEvent::ToolTip ? dynamic_cast<QHelpEvent*>(event) : nullptr;
    if (help != nullptr) {
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, messageBox_.viewport());
        }
        // Tooltip events are always consumed, so the box never shows a tooltip of its own. An
        // empty answer hides any tooltip that is showing.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zarventa
