// The marks and tooltips that follow the message, the keyword and the picture.

#include <QClipboard>
#include <QTemporaryDir>
#include <QTextDocument>

#include "commands/dialog_texts.h"
#include "commands/encode_refusal.h"
#include "tests/support/test_files.h"
#include "tests/ui/window_fixture.h"
#include "ui/message/live_message_check.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// A mark's range as half-open [start, end) box positions, comparable and printable for failure
// messages.
struct Underlined {
    int start;
    int end;
    friend bool operator==(const Underlined&, const Underlined&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Underlined& u) {
        return out << '[' << u.start << ", " << u.end << ')';
    }
};

class LiveCheckTest : public WindowTest {
  protected:
    // Reads every extra selection of the box as a mark, checking on the way that each one is a red
    // wavy underline.
    std::vector<Underlined> Marks() const {
        std::vector<Underlined> marks;
        for (const QTextEdit::ExtraSelection& selection : messageBox->extraSelections()) {
            EXPECT_EQ(selection.format.underlineStyle(), QTextCharFormat::WaveUnderline);
            EXPECT_EQ(selection.format.underlineColor(), QColor(Qt::red));
            marks.push_back({selection.cursor.selectionStart(), selection.cursor.selectionEnd()});
        }
        return marks;
    }

    // The box's tooltip over the left or right half of the character at `position`.
    QString ToolTipOver(int position, bool rightHalf = false) {
        QTextCursor cursor(messageBox->document());
        cursor.setPosition(position);
        const QRect before = messageBox->cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect after = messageBox->cursorRect(cursor);
        // The caret rectangles before and after the character bound it; a quarter or three
        // quarters of the distance between their centres lands in its left or right half, e.g.
        // centres at 100 and 108 give x = 102 or 106.
        const int left = before.center().x();
        const int width = after.center().x() - left;
        const int x = rightHalf ? left + 3 * width / 4 : left + width / 4;
        return window->LiveCheck().ToolTipAt(QPoint(x, before.center().y()));
    }

    // Red means the counter's text colour is exactly Qt::red, not merely reddish.
    bool CounterIsRed() const {
        return lengthCounter->palette().color(QPalette::WindowText) == QColor(Qt::red);
    }
};

TEST_F(LiveCheckTest, TypingUnderlinesWhatCannotBeHiddenWithTheEncodesWordsAsTooltip) {
    // The colon of "Meet at 10:30" sits at 10, so it alone is marked; both halves of it show the
    // Encode's refusal text, and the characters beside it show none.
    TypeMessage(u"Meet at 10:30"_s);
    EXPECT_EQ(Marks(), (std::vector<Underlined>{{10, 11}}));
    const QString colon = QStringOf(MessageRefusal(u"Meet at 10:30")->text);
    EXPECT_EQ(ToolTipOver(10), colon);
    EXPECT_EQ(ToolTipOver(10, true), colon);
    EXPECT_EQ(ToolTipOver(9, true), u"");
    EXPECT_EQ(ToolTipOver(11), u"");

    // Typing in front of a mark moves it along; a second line counts as the user sees it.
    messageBox->moveCursor(QTextCursor::Start);
    QTest::keyClicks(messageBox, u"Hi"_s);
    QTest::keyClick(messageBox, Qt::Key_Return);
    EXPECT_EQ(Marks(), (std::vector<Underlined>{{13, 14}}));
    EXPECT_EQ(ToolTipOver(13),
              u"The message holds a character that cannot be hidden: \":\" in line 2, column 11.  "
              u"Please remove or replace it."_s);

    // Asterisks: a run of three, and the last one.
    messageBox->moveCursor(QTextCursor::End);
    QTest::keyClicks(messageBox, u" a***b *"_s);
    // After the 16 characters before them, " a***b *" puts the asterisk run at 18 to 21 and the
    // last asterisk at 23; Backspace removes that last one and its mark.
    EXPECT_EQ(Marks(), (std::vector<Underlined>{{13, 14}, {18, 21}, {23, 24}}));
    EXPECT_EQ(ToolTipOver(19), QStringOf(texts::kThreeAsterisks));
    EXPECT_EQ(ToolTipOver(23), QStringOf(texts::kTrailingAsterisk));
    QTest::keyClick(messageBox, Qt::Key_Backspace);
    EXPECT_EQ(Marks(), (std::vector<Underlined>{{13, 14}, {18, 21}}));
}

TEST_F(LiveCheckTest, PastingAndLoadingAMessageAreCheckedAtOnce) {
    TypeMessage(u"ab"_s);
    // Pasted after "ab", the euro sign lands at 3 and the two closing asterisks at 6 and 7, since
    // the pasted line break takes one box position.
    QApplication::clipboard()->setText(u"x\u20acy\n**"_s);
    messageBox->paste();
    EXPECT_EQ(Marks(), (std::vector<Underlined>{{3, 4}, {6, 8}}));
    EXPECT_EQ(
        ToolTipOver(3),
        u"The message holds a character that cannot be hidden: \"\u20ac\" in line 1, column 4.  "
        u"Please remove or replace it."_s);

    QTemporaryDir directory;
    const QString path = directory.filePath(u"message.txt"_s);
    // In the box each CRLF is one position, so the semicolon of the loaded file is at 7; the
    // counter is red because such a message would be refused.
    WriteFile(path, "one\r\ntwo; three\r\n");
    platform.fileDialogs.answers.push_back(path);
    Action("mnuMessage")->trigger();
    ASSERT_EQ(window->Host().Message(), u"one\r\ntwo; three\r\n");
    EXPECT_EQ(Marks(), (std::vector<Underlined>{{7, 8}}));
    EXPECT_TRUE(CounterIsRed());

    // Double-clicking the label empties the message, and the marks and the red go with it.
    DoubleClickMessageLabel();
    EXPECT_TRUE(Marks().empty());
    EXPECT_FALSE(CounterIsRed());
}

TEST_F(LiveCheckTest, TheMessageBoxShowsTheTooltipOfTheMarkUnderTheMouse) {
    TypeMessage(u"a;b"_s);
    QTextCursor cursor(messageBox->document());
    cursor.setPosition(1);
    // Two pixels right of the caret before the semicolon lies inside the semicolon itself;
    // ShownToolTip asks the viewport, where the mouse events of a QTextEdit arrive.
    const QPoint point = messageBox->cursorRect(cursor).center() + QPoint(2, 0);
    EXPECT_EQ(ShownToolTip(messageBox->viewport(), point), QStringOf(MessageRefusal(u"a;b")->text));
}

TEST_F(LiveCheckTest, TheCounterTurnsRedAcrossTheCapacityBoundary) {
    // Tamik's step 4 visits 75 of the 300 pixels of 20 x 15: 72 symbols fit.
    window->ShowPicture(CarrierImage(20, 15));
    // 71, 72 and 73 symbols straddle the capacity of 72: the counter turns red only at 73, and
    // Backspace back to 72 clears the red.
    window->Host().ReplaceMessage(std::u16string(71, u'x'));
    EXPECT_FALSE(CounterIsRed());
    EXPECT_EQ(lengthCounter->toolTip(),
              u"The message has 71 symbols; 72 fit with this keyword in this picture."_s);
    TypeMessage(u"y"_s);
    EXPECT_FALSE(CounterIsRed());
    EXPECT_EQ(lengthCounter->text(), u"72");
    TypeMessage(u"z"_s);
    EXPECT_TRUE(CounterIsRed());
    EXPECT_EQ(lengthCounter->text(), u"73");
    EXPECT_EQ(lengthCounter->toolTip(),
              u"The message has 73 symbols; 72 fit with this keyword in this picture.\n"
              u"The message has 73 symbols, but only 72 fit in this picture with this keyword.  "
              u"Please shorten the message, or choose another keyword or a larger picture."_s);
    QTest::keyClick(messageBox, Qt::Key_Backspace);
    EXPECT_FALSE(CounterIsRed());

    // A line break is one symbol and two characters.
    window->Host().ReplaceMessage(std::u16string(70, u'x') + u"\r\n");
    // Seventy x's and a CRLF show 72 characters but count as 71 symbols, so the tooltip explains
    // the difference instead of an overflow.
    EXPECT_EQ(lengthCounter->text(), u"72");
    EXPECT_EQ(lengthCounter->toolTip(),
              u"The message has 71 symbols; 72 fit with this keyword in this picture.\n"
              u"The counter shows 72 characters: a line break counts as two characters and is "
              u"one symbol."_s);
}

// "café": the counter shows 4 characters, three of them symbols; the tooltip says why.
TEST_F(LiveCheckTest, TheCounterTooltipSaysWhyItsCharactersAreNotTheSymbols) {
    window->ShowPicture(CarrierImage(20, 15));
    window->Host().ReplaceMessage(u"caf\u00e9");
    EXPECT_EQ(lengthCounter->text(), u"4");
    EXPECT_TRUE(lengthCounter->toolTip().startsWith(u"The message has 3 symbols; 72 fit"_s))
        << lengthCounter->toolTip().toStdString();
    EXPECT_TRUE(lengthCounter->toolTip().contains(
        u"\nThe counter shows 4 characters: 1 character without a symbol (underlined) is left "
        u"out."_s))
        << lengthCounter->toolTip().toStdString();
    // Two é, a CRLF and "ab" make six characters: two without a symbol, two for the line break,
    // which is one symbol, and a and b.
    window->Host().ReplaceMessage(u"\u00e9\u00e9\r\nab");
    EXPECT_TRUE(lengthCounter->toolTip().contains(
        u"\nThe counter shows 6 characters: a line break counts as two characters and is one "
        u"symbol, and 2 characters without a symbol (underlined) are left out."_s))
        << lengthCounter->toolTip().toStdString();
}

TEST_F(LiveCheckTest, TheCounterFollowsTheKeywordAndThePicture) {
    window->ShowPicture(CarrierImage(20, 15));
    TypeMessage(u"abcdefgh"_s);
    EXPECT_FALSE(CounterIsRed());
    // "aacj": step 329, 10 positions inside the picture, then outside for good.
    SetKeyword(u"aacj"_s);
    EXPECT_TRUE(CounterIsRed());
    EXPECT_EQ(lengthCounter->toolTip(),
              u"The message has 8 symbols; 7 fit with this keyword in this picture.\n"_s +
                  QStringOf(texts::kKeyUnusableWithPicture));
    SetKeyword(u"Tam"_s);
    EXPECT_TRUE(CounterIsRed());
    EXPECT_EQ(lengthCounter->toolTip(),
              u"The message has 8 symbols; the keyword cannot be used: "_s +
                  QStringOf(texts::kKeyBadLength));
    SetKeyword(u"Tamik"_s);
    EXPECT_FALSE(CounterIsRed());
    // Fewer pixels than the message and its terminator have characters.
    window->ShowPicture(CarrierImage(2, 5));
    EXPECT_TRUE(CounterIsRed());
    EXPECT_TRUE(lengthCounter->toolTip().endsWith(QStringOf(texts::kImageTooSmall)));
}

// The counter is red exactly when Encode Message refuses, whatever the reason.
TEST_F(LiveCheckTest, TheCounterIsRedExactlyWhenEncodeRefuses) {
    // Each case is one Encode on a fresh picture; dialogs are cleared first so exactly one answer
    // is read, and the counter's colour just before the Encode must match whether that answer is a
    // refusal.
    struct Case {
        QString keyword;
        std::u16string message;
        int width;
        int height;
    };
    // The cases cover each refusal seen above, a keyword with an apostrophe, a lone carriage
    // return, the boundary of 72 and 73 symbols, and an empty message in a 1 by 2 and in a 20 by
    // 15 picture.
    const Case cases[] = {
        {u"Tamik"_s, u"fine", 20, 15},    {u"Tamik"_s, u"not: fine", 20, 15},
        {u"Tamik"_s, u"a***b", 20, 15},   {u"Tamik"_s, u"end*", 20, 15},
        {u"Tamik"_s, u"a\rb", 20, 15},    {u"Tam"_s, u"fine", 20, 15},
        {u"cat's"_s, u"fine", 20, 15},    {u"aacj"_s, u"abcdefg", 20, 15},
        {u"aacj"_s, u"abcdefgh", 20, 15}, {u"Tamik"_s, std::u16string(73, u'x'), 20, 15},
        {u"Tamik"_s, u"", 1, 2},          {u"Tamik"_s, u"", 20, 15},
    };
    for (const Case& c : cases) {
        platform.messageDialogs.shown.clear();
        window->ShowPicture(CarrierImage(c.width, c.height));
        SetKeyword(c.keyword);
        window->Host().ReplaceMessage(c.message);
        const bool red = CounterIsRed();
        Action("mnuEncode")->trigger();
        ASSERT_EQ(DialogTexts().size(), 1u);
        const bool refused = DialogTexts()[0] != QStringOf(texts::kEncodingComplete);
        EXPECT_EQ(red, refused) << DialogTexts()[0].toStdString();
    }
}

TEST_F(LiveCheckTest, AMessageFullOfMarksUnderlinesTheFirstThousandAndSaysSo) {
    // 1500 semicolons give 1500 places to mark, of which only 1000 become selections, and the
    // tooltip names both counts.
    window->Host().ReplaceMessage(std::u16string(1500, u';'));
    EXPECT_EQ(messageBox->extraSelections().size(), 1000);
    EXPECT_TRUE(lengthCounter->toolTip().endsWith(
        u"Only the first 1000 of the 1500 places that cannot be hidden are underlined."_s));
}

// During an Encode the box shows the message with its terminator, which is no mistake of
// the user's.
TEST_F(LiveCheckTest, DuringARunNothingIsMarkedAndAfterItTheChecksGoOn) {
    TypeMessage(u"hello"_s);
    int yields = 0;
    bool marked = false;
    bool red = false;
    // The hook runs at each yield of the Encode; more than five yields show that the marks and the
    // counter were watched while the run went on, not just before and after it.
    platform.eventYield.beforeEvents = [&](int) {
        ++yields;
        marked = marked || !messageBox->extraSelections().isEmpty();
        red = red || CounterIsRed();
    };
    Action("mnuEncode")->trigger();
    ASSERT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingComplete)});
    ASSERT_GT(yields, 5);
    EXPECT_FALSE(marked);
    EXPECT_FALSE(red);
    EXPECT_TRUE(Marks().empty());
    // Once the run is over typing is checked again: the mark from 0 to 1 and the red counter show
    // the "#" was caught.
    TypeMessage(u"#"_s);
    EXPECT_EQ(Marks(), (std::vector<Underlined>{{0, 1}}));
    EXPECT_TRUE(CounterIsRed());
}

}  // namespace
}  // namespace zarventa::test_support
