// A long line of the message is held in pieces in the box; the message, its undo
// history, its checks and what a copy gives are those of the whole line.

#include <QClipboard>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "commands/dialog_texts.h"
#include "commands/encode_refusal.h"
#include "tests/support/test_files.h"
#include "tests/ui/message/long_lines.h"
#include "tests/ui/window_fixture.h"
#include "ui/message/message_box_pieces.h"
#include "ui/message/message_box_text.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// kPieceLength as a size_t, so message lengths can be built from it without sign conversions.
constexpr auto kPiece = static_cast<std::size_t>(kPieceLength);

int LongestBlock(const QTextDocument& document) {
    int longest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block's length counts its closing separator, so subtracting one gives its characters;
        // the result is the longest piece the box holds.
        longest = std::max(longest, block.length() - 1);
    }
    return longest;
}

class LongLineTest : public WindowTest {
  protected:
    // The window's copy, the box and the counter agree on `message`.
    void ExpectMessage(const std::u16string& message) {
        // The counter must show message.size(), the count of UTF-16 units, so each CRLF counts
        // two.
        EXPECT_EQ(window->Host().Message(), message);
        EXPECT_EQ(MessageFromDocument(*messageBox->document()), message);
        EXPECT_EQ(lengthCounter->text(), QString::number(message.size()));
    }

    void Undo() {
        // Undo goes through Ctrl+Z on the focused box, as a user's would, rather than through the
        // document directly.
        messageBox->setFocus();
        QTest::keyClick(messageBox, Qt::Key_Z, Qt::ControlModifier);
    }

    // Puts the caret at the start of the `n`-th block.
    void CaretToBlock(int n) {
        QTextCursor cursor(messageBox->document()->findBlockByNumber(n));
        messageBox->setTextCursor(cursor);
        messageBox->setFocus();
    }

    // Opens a blank picture that takes `message` with the default keyword.
    void OpenPictureFor(const std::u16string& message) {
        // Grows a square picture by 16 at a time from 64 until FirstEncodeRefusal finds nothing
        // for keyword "Tamik"; the loop has no upper bound.
        for (int side = 64;; side += 16) {
            CarrierImage carrier(side, side);
            if (!FirstEncodeRefusal(u"Tamik", message, carrier)) {
                ASSERT_TRUE(window->ShowPicture(std::move(carrier)));
                return;
            }
        }
    }
};

TEST_F(LongLineTest, LongLinesReadBackExactlyAndAreShownInPieces) {
    const std::u16string surrogates = u"a\U0001F600b";
    // Lengths just past, at and on multiples of kPiece, other fillers (one with no space, one with
    // a surrogate pair), several lines and a trailing break must all read back unchanged.
    const std::u16string messages[] = {
        Line(5 * kPiece + 17),
        Line(3 * kPiece, u"nospaceatall"),
        Line(3 * kPiece + 1, surrogates),
        u"short\r\n" + Line(4 * kPiece) + u"\r\n\r\nend",
        Line(2 * kPiece + 3) + u"\r\n",
        Line(kPiece),
    };
    for (const std::u16string& message : messages) {
        window->Host().ReplaceMessage(message);
        ExpectMessage(message);
        EXPECT_LE(LongestBlock(*messageBox->document()), kPieceLength) << message.size();
    }
}

TEST_F(LongLineTest, TypingInALongLineChangesTheMessageWhereTheCaretStands) {
    const std::u16string line = Line(3 * kPiece);
    window->Host().ReplaceMessage(line);
    ASSERT_GT(messageBox->document()->blockCount(), 1);
    CaretToBlock(1);
    // Block 1's document position minus one is its message index, since the single piece break
    // before it takes a position but is no character: for "abcd" broken after 2, block 1 starts at
    // 3 and message index 2.
    const auto at =
        static_cast<std::size_t>(messageBox->document()->findBlockByNumber(1).position() - 1);

    QTest::keyClicks(messageBox, u"XY"_s);
    std::u16string expected = line;
    expected.insert(at, u"XY");
    ExpectMessage(expected);

    // Backspace at the start of a piece removes the character before it.
    CaretToBlock(2);
    const std::size_t before = MessageFromDocument(*messageBox->document()).size();
    const int blocks = messageBox->document()->blockCount();
    QTest::keyClick(messageBox, Qt::Key_Backspace);
    EXPECT_EQ(window->Host().Message().size(), before - 1);
    // The block count staying the same shows that Backspace removed a character of the message,
    // not the piece break.
    EXPECT_EQ(messageBox->document()->blockCount(), blocks);

    // Enter inside a piece is a line break of the message, also once the piece break
    // before it is gone.
    window->Host().ReplaceMessage(line);
    CaretToBlock(1);
    QTest::keyClick(messageBox, Qt::Key_Right);
    QTest::keyClick(messageBox, Qt::Key_Return);
    const auto pieceStart =
        static_cast<std::size_t>(messageBox->document()->findBlockByNumber(1).position() - 1);
    expected = line;
    expected.insert(pieceStart + 1, u"\r\n");
    ExpectMessage(expected);
    QTextCursor joined(messageBox->document()->findBlockByNumber(1));
    joined.deletePreviousChar();
    ExpectMessage(expected);
}

TEST_F(LongLineTest, ArrowsStepOverTheBreakBetweenPieces) {
    window->Host().ReplaceMessage(Line(2 * kPiece));
    CaretToBlock(1);
    const int start = messageBox->textCursor().position();
    QTest::keyClick(messageBox, Qt::Key_Left);
    // Left from the start of a piece passes the break and the character before it, two positions;
    // the first Right passes that character with the break, and the second one more character.
    EXPECT_EQ(messageBox->textCursor().position(), start - 2);
    QTest::keyClick(messageBox, Qt::Key_Right);
    QTest::keyClick(messageBox, Qt::Key_Right);
    EXPECT_EQ(messageBox->textCursor().position(), start + 1);
}

TEST_F(LongLineTest, UndoTakesBackALoadAndTheTypingInALongLine) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::u16string line = Line(4 * kPiece + 5);
    const QString file = directory.filePath(u"long.txt"_s);
    WriteFile(file, QString::fromStdU16String(line).toUtf8());
    TypeMessage(u"typed"_s);
    platform.fileDialogs.answers.push_back(file);
    // Loading the file is one undo step over the typed text and the typing in piece 2 is another,
    // so two undos lead back to "typed".
    Action("mnuMessage")->trigger();
    ExpectMessage(line);

    CaretToBlock(2);
    QTest::keyClicks(messageBox, u"more"_s);
    ASSERT_NE(window->Host().Message(), line);
    Undo();
    ExpectMessage(line);
    Undo();
    ExpectMessage(u"typed");
}

TEST_F(LongLineTest, ACopyAndAPasteTakeTheWholeLine) {
    const std::u16string line = Line(3 * kPiece + 9);
    window->Host().ReplaceMessage(u"x\r\n" + line);
    messageBox->selectAll();
    messageBox->copy();
    // The clipboard gets the message's CRLF as a plain line feed and no trace of the piece breaks.
    EXPECT_EQ(QApplication::clipboard()->text(), u"x\n"_s + QStringOf(line));

    // Double-clicking the label empties the box; the paste is split into pieces again, and a
    // single undo takes all of it back.
    DoubleClickMessageLabel();
    messageBox->setFocus();
    QTest::keyClick(messageBox, Qt::Key_V, Qt::ControlModifier);
    ExpectMessage(u"x\r\n" + line);
    EXPECT_LE(LongestBlock(*messageBox->document()), kPieceLength);
    Undo();
    ExpectMessage(u"");
}

TEST_F(LongLineTest, MarksUnderlineTheRightCharactersAfterPieceBreaks) {
    std::u16string message = Line(3 * kPiece);
    const std::size_t at = 2 * kPiece + 100;
    // The semicolon sits past two piece breaks, so its mark lands on it only if message positions
    // are shifted by each break.
    message[at] = u';';
    window->Host().ReplaceMessage(message);
    const QList<QTextEdit::ExtraSelection> marks = messageBox->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].cursor.selectedText(), u";"_s);
}

// A run writes only what changes and leaves the history as an Encode found it; a
// Decode's message is one step.
TEST_F(LongLineTest, AnEncodeAndADecodeOfALongLine) {
    const std::u16string line = Line(3 * kPiece + 11);
    OpenPictureFor(line);
    window->Host().ReplaceMessage(line);
    // The Encode must neither add nor remove undo steps nor leave a redo behind; the Decode's text
    // replaces "other" as a single step.
    const int steps = messageBox->document()->availableUndoSteps();
    Action("mnuEncode")->trigger();
    ASSERT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingComplete)});
    EXPECT_EQ(messageBox->document()->availableUndoSteps(), steps);
    EXPECT_FALSE(messageBox->document()->isRedoAvailable());
    ExpectMessage(line);

    messageBox->selectAll();
    QTest::keyClicks(messageBox, u"other"_s);
    platform.messageDialogs.shown.clear();
    Action("mnuDecode")->trigger();
    ASSERT_EQ(DialogTexts(), std::vector{QStringOf(texts::kDecodingComplete)});
    ExpectMessage(line);
    EXPECT_LE(LongestBlock(*messageBox->document()), kPieceLength);
    Undo();
    ExpectMessage(u"other");
}

// Every write changes only what differs; the box ends as though the text were set whole.
TEST_F(LongLineTest, WritesOfTheDifferenceLeaveTheBoxAsAWholeWrite) {
    const std::u16string line = Line(2 * kPiece);
    const std::pair<std::u16string, std::u16string> changes[] = {
        {u"a\r\nb", u"a\rc"},
        {u"a\r", u"a\r\n"},
        {u"a\n", u"a\r\n"},
        {u"a\r\nb", u"a\r\n\r\nb"},
        {u"ab\r\nc", u"ab\r\rc"},
        {u"abc", u""},
        {u"", u"abc"},
        {line, line + u"***"},
        {line + u"***", line},
        {line, line.substr(0, 100)},
        {line, u"x" + line},
        {u"\r\n" + line, line + u"\r\n"},
        {line + line, line + u"\r\n" + line},
    };
    // Each pair goes from one message to another, and the box must end with the same text as a
    // fresh document set whole, with the caret at 0; the pairs mix lone CR, lone LF, CRLF,
    // emptying, and growing or cutting long lines at either end.
    for (const auto& [before, after] : changes) {
        window->Host().ReplaceMessage(before);
        window->Host().ReplaceMessage(after);
        QTextDocument whole;
        whole.setPlainText(DocumentTextOf(after));
        EXPECT_EQ(MessageFromDocument(*messageBox->document()), MessageFromDocument(whole))
            << before.size() << " " << after.size();
        EXPECT_EQ(messageBox->textCursor().position(), 0);
    }
}

// A message, where its pieces break, a position in the message and the document position expected
// for it.
struct PiecePositionCase {
    std::u16string_view message;
    std::vector<int> pieceBreaks;
    std::size_t position;
    int documentPosition;
};

TEST(MessageBoxText, MessagePositionsStepOverPieceBreaks) {
    // The breaks count positions of the box text before any break is added, a line break counting
    // as one: in "ab", CRLF, "cd" the break at 4 falls before d, so message position 5 maps to 4,
    // the end of the first piece, and the end, 6, maps to 6.
    const PiecePositionCase cases[] = {
        {u"abcd", {2}, 1, 1},     {u"abcd", {2}, 2, 2},  // the end of the first piece
        {u"abcd", {2}, 3, 4},     {u"abcd", {2}, 4, 5},      {u"ab\r\ncd", {4}, 5, 4},
        {u"ab\r\ncd", {4}, 6, 6}, {u"abcdef", {2, 5}, 4, 5}, {u"abcdef", {2, 5}, 6, 8},
    };
    for (const PiecePositionCase& c : cases) {
        EXPECT_EQ(DocumentPositionOf(c.message, c.position, c.pieceBreaks), c.documentPosition)
            << c.position;
    }
}

}  // namespace
}  // namespace zarventa::test_support
