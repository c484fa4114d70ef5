#pragma once

// The checks that an Encode makes, shown while the user types: every place in the message
// that cannot be hidden as it stands gets a red wavy underline, with the Encode's words
// for it as the tooltip; the length counter turns red when an Encode would be refused and
// says in its tooltip how many symbols fit. Follows the message, the keyword and the
// picture; the window does not ask it while a command runs.

#include <QList>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QTextEdit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/encode_refusal.h"
#include "commands/message_marks.h"
#include "ui/message/message_marks_in_stretches.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPoint;

namespace zarventa {

class MessageMirror;
class PictureDocument;

class LiveMessageCheck final : public QObject {
  public:
    // At most this many places are underlined; the counter's tooltip says how many more
    // there are.
    static constexpr std::size_t kMostMarksShown = 1000;

    // Checks `message`, the text that the box shows or is about to show, against the
    // keyword and `picture`.
    LiveMessageCheck(QPlainTextEdit& messageBox, const QLineEdit& keywordBox, QLabel& lengthCounter,
                     const MessageMirror& message, const PictureDocument& picture);

    // After any change of the message, the keyword or the picture.
    void Update();
    // Function > Protect Message With Keyword: every character can be hidden then, and
    // the counter's tooltip speaks of the envelope's symbols. Takes effect at Update.
    void SetProtected(bool on) { protected_ = on; }
    // A command begins to run: its text is no message of the user's. Takes every mark
    // and the counter's warning away, until the next Update.
    void Clear();

    // What the message box's tooltip says at `viewportPoint`: the Encode's words for the
    // place under it, or nothing.
    QString ToolTipAt(const QPoint& viewportPoint) const;

    // Moves the message box's cursor to the start of the next underlined place after
    // it, from the last one back to the first; false when there is none.
    bool MoveToNextMark();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct ShownMark {
        MessageMark mark;
        int documentStart = 0;
        int documentEnd = 0;
    };

    const KeywordRoom& RoomNow();
    void ShowMarks(const std::u16string& message, const MessageMarks& marks);
    void ShowCounter(const std::u16string& message, const MessageMarks& marks);
    void UpdateProtected(const std::u16string& message);
    void ShowCounterWarning(bool refused);
    void ClearMarks();
    const ShownMark* MarkAtDocumentPosition(int position) const;

    QPlainTextEdit& messageBox_;
    const QLineEdit& keywordBox_;
    QLabel& lengthCounter_;
    const MessageMirror& message_;
    const PictureDocument& picture_;
    QPalette counterPalette_;
    bool protected_ = false;

    std::vector<ShownMark> shown_;
    // What the box underlines: its cursors move along as the user types.
    QList<QTextEdit::ExtraSelection> selections_;

    // The room on the walk depends only on the keyword and the picture's size.
    struct RoomKey {
        QString keyword;
        int width = 0;
        int height = 0;
        friend bool operator==(const RoomKey&, const RoomKey&) = default;
    };
    std::optional<RoomKey> roomKey_;
    KeywordRoom room_;

    // The marks follow the message's edits; they were last found in this revision of it.
    MessageMarksInStretches marks_{kMostMarksShown};
    std::optional<std::uint64_t> checkedRevision_;
};

}  // namespace zarventa
