// The message follows the box edit by edit: every edit that MessageBoxEdits gives, put
// into the message as it stood, must give the box's whole message, as reading it all
// again does, whatever the edit did to lines and pieces.

#include "ui/message/message_box_edits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <random>

#include "platform/qt_text.h"
#include "tests/ui/message/long_lines.h"
#include "tests/ui/window_fixture.h"
#include "ui/message/message_box.h"
#include "ui/message/message_box_pieces.h"
#include "ui/message/message_box_text.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// kPieceLength as std::size_t, for sizing the texts made with Line; kPieceLength itself is used
// where document positions are ints.
constexpr auto kPieceSize = static_cast<std::size_t>(kPieceLength);

// A message box with its edits followed; `message` is the message as the edits give it.
// Public: the table of cases below reaches it from lambdas.
class MessageBoxEditsTest : public ::testing::Test {
  public:
    // The box is shown and focused so that QTest key clicks, pastes and input method events reach
    // it as they would reach a user's box.
    void SetUp() override {
        box.resize(400, 300);
        box.show();
        box.setFocus();
    }

    QTextDocument& Document() { return *box.document(); }

    // Replaces the box's whole text in pieces, as the window's writer does.
    void Fill(std::u16string_view text) {
        // All of the old text is removed and the new text inserted inside one edit block, so the
        // fill is one change of the document and one undo step.
        QTextCursor cursor(&Document());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        InsertInPieces(cursor, text);
        cursor.endEditBlock();
    }

    // Takes what changed and checks it against the whole box.
    void Follow(const std::string& what) {
        // Take gives nothing when the document has not changed since the last take; the message
        // must then already match. The bound on start plus removed keeps ApplyEdit within the
        // message.
        if (const std::optional<MessageEdit> edit = edits->Take()) {
            ASSERT_LE(edit->start + edit->removed, message.size()) << what;
            ApplyEdit(message, *edit);
        }
        // Three checks: the text rebuilt from edits equals a fresh read of the document, the piece
        // breaks kept by the edits equal those in the document, and the length the edits report
        // equals the rebuilt message's size.
        ASSERT_EQ(message, MessageFromDocument(Document())) << what;
        ASSERT_EQ(edits->PieceBreaks(), PieceBreaksOf(Document())) << what;
        ASSERT_EQ(edits->MessageLength(), message.size()) << what;
    }

    // The box with `text`, followed from there on.
    void StartWith(std::u16string_view text) {
        // The box is filled before MessageBoxEdits exists, so the fill itself is never given as an
        // edit; the message read right after is the base that later edits are applied to.
        Fill(text);
        edits = std::make_unique<MessageBoxEdits>(Document());
        message = MessageFromDocument(Document());
        ASSERT_EQ(edits->MessageLength(), message.size());
    }

    // With the default anchor of -1 the selection is empty at `position`; otherwise it runs from
    // `anchor` to `position`, and the caret ends at `position`.
    void CaretAt(int position, int anchor = -1) {
        QTextCursor cursor(&Document());
        cursor.setPosition(anchor < 0 ? position : anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        box.setTextCursor(cursor);
    }

    // Position in the document of the first character of block number `block`; each piece of a
    // long line is its own block.
    int PieceStart(int block) { return Document().findBlockByNumber(block).position(); }

    // The text goes through the system clipboard and box.paste(), so it takes the box's own paste
    // path and not a direct insert.
    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        box.paste();
    }

    MessageBox box;
    std::unique_ptr<MessageBoxEdits> edits;
    std::u16string message;
};

// Each case starts from two long lines in pieces and a short one, makes its edit and
// checks that the message followed.
TEST_F(MessageBoxEditsTest, EveryKindOfEditIsFollowed) {
    // The first line is 100 characters over three pieces; the last repeats a word with no spaces
    // and is 7 over two pieces. A short line sits between them, so cases can hit piece breaks and
    // real line breaks.
    const std::u16string start =
        Line(3 * kPieceSize + 100) + u"\r\nshort\r\n" + Line(2 * kPieceSize + 7, u"nospaces");
    struct Case {
        const char* what;
        std::function<void(MessageBoxEditsTest&)> edit;
    };
    const Case cases[] = {
        {"typing at the start of a piece",
         [](MessageBoxEditsTest& t) {
             t.CaretAt(t.PieceStart(1));
             QTest::keyClicks(&t.box, u"abc"_s);
         }},
        {"typing at the end of a piece",
         [](MessageBoxEditsTest& t) {
             t.CaretAt(t.PieceStart(1) - 1);
             QTest::keyClicks(&t.box, u"xyz"_s);
         }},
        {"Backspace at the start of a piece",
         [](MessageBoxEditsTest& t) {
             t.CaretAt(t.PieceStart(2));
             QTest::keyClick(&t.box, Qt::Key_Backspace);
         }},
        {"Delete at the end of a piece",
         [](MessageBoxEditsTest& t) {
             t.CaretAt(t.PieceStart(2) - 1);
             QTest::keyClick(&t.box, Qt::Key_Delete);
         }},
        {"the break between pieces deleted directly",
         [](MessageBoxEditsTest& t) {
             // The block break before block 1 is removed through a cursor on the document and not
             // through the box's key handling.
             QTextCursor(t.Document().findBlockByNumber(1)).deletePreviousChar();
         }},
        {"Enter at the start of a piece",
         [](MessageBoxEditsTest& t) {
             t.CaretAt(t.PieceStart(1));
             QTest::keyClick(&t.box, Qt::Key_Return);
         }},
        {"Enter inside a piece",
         [](MessageBoxEditsTest& t) {
             t.CaretAt(t.PieceStart(1) + 5);
             QTest::keyClick(&t.box, Qt::Key_Return);
         }},
        {"a line break removed between a long line and a short one",
         [](MessageBoxEditsTest& t) {
             // The block that holds "short" starts the second line, so deleting the character
             // before it removes a real line break and joins that line to the last piece of the
             // long one.
             const QTextBlock shortLine = t.Document().findBlock(
                 static_cast<int>(t.Document().toRawText().indexOf(u"short"_s)));
             QTextCursor(shortLine).deletePreviousChar();
         }},
        {"a line's first block marked as a piece of the line before and unmarked again",
         [](MessageBoxEditsTest& t) {
             const QTextBlock shortLine = t.Document().findBlock(
                 static_cast<int>(t.Document().toRawText().indexOf(u"short"_s)));
             QTextCursor cursor(shortLine);
             const QTextBlockFormat lineStart = shortLine.blockFormat();
             // Only the block format changes, not the text; the block takes the format of block 1,
             // a piece of the first line. Follow after each change checks the piece breaks that
             // follow from the format alone.
             cursor.setBlockFormat(t.Document().findBlockByNumber(1).blockFormat());
             t.Follow("marked");
             cursor.setBlockFormat(lineStart);
             t.Follow("unmarked");
             // It is left marked, so the loop's Follow, undo and redo check the marked state
             // again.
             cursor.setBlockFormat(t.Document().findBlockByNumber(1).blockFormat());
         }},
        {"a selection over several pieces replaced by typing",
         [](MessageBoxEditsTest& t) {
             t.CaretAt(t.PieceStart(3) - 10, t.PieceStart(1) - 10);
             QTest::keyClicks(&t.box, u"Q"_s);
         }},
        {"a selection over lines and pieces deleted",
         [](MessageBoxEditsTest& t) {
             // From position 30 to 50 before the end, so the deleted range crosses both line
             // breaks and several piece breaks.
             t.CaretAt(t.Document().characterCount() - 50, 30);
             QTest::keyClick(&t.box, Qt::Key_Delete);
         }},
        {"a paste of several lines into a piece",
         [](MessageBoxEditsTest& t) {
             t.CaretAt(t.PieceStart(1) + 3);
             // The pasted lines mix LF and CRLF and end with a break.
             t.Paste(u"one\ntwo\r\nthree\n"_s);
         }},
        {"a paste of a long line over a selection",
         [](MessageBoxEditsTest& t) {
             t.CaretAt(t.PieceStart(1) + 100, 4);
             t.Paste(QStringOf(Line(5 * kPieceSize, u"pasted words ")));
         }},
        {"the whole text selected and replaced",
         [](MessageBoxEditsTest& t) {
             t.box.selectAll();
             QTest::keyClicks(&t.box, u"new"_s);
         }},
        {"the whole text set anew",
         [](MessageBoxEditsTest& t) { t.box.setPlainText(u"plain\ntext"_s); }},
        {"the whole text emptied", [](MessageBoxEditsTest& t) { t.box.clear(); }},
        {"an input method replaces its composition",
         [](MessageBoxEditsTest& t) {
             t.CaretAt(t.PieceStart(1) - 1);
             // A composition is shown first; the commit then replaces two characters, starting one
             // before the caret at the end of the first piece, so one event both removes and adds
             // next to that piece's break.
             QInputMethodEvent compose(u"ka"_s, {});
             QApplication::sendEvent(&t.box, &compose);
             QInputMethodEvent commit;
             commit.setCommitString(u"\u304B\u3093"_s, -1, 2);
             QApplication::sendEvent(&t.box, &commit);
         }},
        {"several edits before the edits are taken",
         [](MessageBoxEditsTest& t) {
             // Four edits at scattered places with no Follow between them. The loop's Follow calls
             // Take once, so that one edit must cover every change.
             t.CaretAt(t.PieceStart(2));
             QTest::keyClicks(&t.box, u"late"_s);
             t.CaretAt(5);
             QTest::keyClick(&t.box, Qt::Key_Return);
             t.CaretAt(t.Document().characterCount() - 1);
             QTest::keyClick(&t.box, Qt::Key_Backspace);
             t.CaretAt(t.PieceStart(1));
             QTest::keyClick(&t.box, Qt::Key_Backspace);
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh fill and a new MessageBoxEdits, so no case sees another's
        // edits.
        StartWith(start);
        c.edit(*this);
        Follow(c.what);
        // Undo and redo give the edit back and again.
        box.undo();
        // The box's undo reverts the last undo step; the edits must report that as a change too.
        Follow(std::string(c.what) + ", undone");
        box.redo();
        Follow(std::string(c.what) + ", redone");
    }
}

TEST_F(MessageBoxEditsTest, EditsTakenOrNotAreFollowedInAnyOrder) {
    // A random walk of edits of every kind, taken at random moments.
    std::mt19937 random(20);
    // A uniform int from 0 to n - 1.
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const std::u16string texts[] = {u"a",
                                    u"xyz",
                                    u"\r\n",
                                    u"two\r\nlines",
                                    u"***",
                                    Line(kPieceSize + 300),
                                    Line(2 * kPieceSize, u"w")};
    StartWith(Line(2 * kPieceSize + 50) + u"\r\n\r\n" + Line(kPieceSize + 9));
    for (int step = 0; step < 400; ++step) {
        // characterCount counts the final paragraph separator, so the last place a cursor can
        // stand is one less.
        const int end = Document().characterCount() - 1;
        const int position = below(end + 1);
        const std::string what = "step " + std::to_string(step);
        // Eight choices, 0 to 7; 7 takes the default branch.
        switch (below(8)) {
            case 0: {
                QTextCursor cursor(&Document());
                cursor.setPosition(position);
                // The selection runs up to three pieces on from `position`, cut off at the end of
                // the document.
                cursor.setPosition(std::min(end, position + below(3 * kPieceLength)),
                                   QTextCursor::KeepAnchor);
                // Removal and insertion in one edit block are one change and one undo step, as in
                // Fill.
                cursor.beginEditBlock();
                cursor.removeSelectedText();
                InsertInPieces(cursor, texts[below(std::size(texts))]);
                cursor.endEditBlock();
                break;
            }
            case 1:
                CaretAt(position);
                QTest::keyClicks(&box, u"k"_s);
                break;
            case 2:
                CaretAt(position);
                // Backspace at 0 or Delete at the end may change nothing; Follow then still checks
                // that no edit is given wrongly.
                QTest::keyClick(&box, below(2) == 0 ? Qt::Key_Backspace : Qt::Key_Delete);
                break;
            case 3:
                CaretAt(position);
                QTest::keyClick(&box, Qt::Key_Return);
                break;
            case 4:
                CaretAt(position, std::min(end, position + below(kPieceLength)));
                Paste(QStringOf(texts[below(std::size(texts))]));
                break;
            case 5:
                box.undo();
                break;
            case 6:
                box.redo();
                break;
            default:
                // Position 0 has no character before it.
                if (position > 0) {
                    QTextCursor(Document().findBlock(position)).deletePreviousChar();
                }
                break;
        }
        // Follow runs about one step in three, so several changes pile up between takes, undo and
        // redo included.
        if (below(3) == 0) {
            Follow(what);
        }
    }
    // Whatever changed since the last checked step is taken here.
    Follow("the end");
}

TEST_F(MessageBoxEditsTest, ForgottenEditsAreNotGivenAgain) {
    StartWith(Line(2 * kPieceSize));
    CaretAt(PieceStart(1));
    QTest::keyClicks(&box, u"forgotten"_s);
    // Forget drops what changed so far, so the typing is never given as an edit and the message is
    // read anew to match the box.
    edits->Forget();
    message = MessageFromDocument(Document());
    EXPECT_FALSE(edits->Take());
    QTest::keyClicks(&box, u"!"_s);
    // Qt may tell of the typing before as changed again; the edit then replaces it by
    // itself.
    const std::optional<MessageEdit> edit = edits->Take();
    ASSERT_TRUE(edit);
    // Whatever old text the edit takes out, it puts back just as long at the front of `added`,
    // leaving only the "!"; Follow then checks the content itself.
    EXPECT_EQ(edit->added.substr(edit->removed), u"!");
    ApplyEdit(message, *edit);
    Follow("after a forgotten edit");
}

// The window's own copy of the message and its counter follow the user's edits too.
TEST_F(WindowTest, TheWindowsMessageFollowsEditsOfALongLine) {
    // 4 pieces, a CRLF and "end": 4 * kPieceSize + 5 characters in the message.
    window->Host().ReplaceMessage(Line(4 * kPieceSize) + u"\r\nend");
    messageBox->setFocus();
    const auto expect = [&](const char* what) {
        EXPECT_EQ(window->Host().Message(), MessageFromDocument(*messageBox->document())) << what;
        EXPECT_EQ(lengthCounter->text(), QString::number(window->Host().Message().size())) << what;
    };
    QTextCursor cursor(messageBox->document()->findBlockByNumber(2));
    messageBox->setTextCursor(cursor);
    // Block 2 starts on a piece break, inside the first line.
    QTest::keyClick(messageBox, Qt::Key_Backspace);
    expect("Backspace at a piece break");
    QTest::keyClicks(messageBox, u"typed"_s);
    expect("typing");
    QApplication::clipboard()->setText(u"a\nb\nc"_s);
    messageBox->paste();
    expect("a paste of lines");
    QTest::keyClick(messageBox, Qt::Key_Z, Qt::ControlModifier);
    expect("undo");
    const std::u16string before = window->Host().Message();
    // From 4 * kPieceSize + 5, Backspace at the piece break took one character and "typed" added
    // five; the paste was undone, so its characters are gone.
    EXPECT_EQ(before.size(), 4 * kPieceSize + 5 - 1 + 5);
    messageBox->selectAll();
    QTest::keyClick(messageBox, Qt::Key_Delete);
    expect("everything deleted");
    EXPECT_EQ(window->Host().Message(), u"");
    // Ctrl+Z undoes only the delete-all, so the message comes back exactly as it was.
    QTest::keyClick(messageBox, Qt::Key_Z, Qt::ControlModifier);
    expect("undo of the deletion");
    EXPECT_EQ(window->Host().Message(), before);
}

}  // namespace
}  // namespace zarventa::test_support
