/*
 * Checks the message box through the window fixture and the conversion functions on their own. The
 * counter and the host's message count every line break as a CRLF of two characters, whether the
 * break is typed, pasted or a line separator. Pastes keep only plain text, and a clipboard with no
 * formats or no text changes nothing, not even textChanged, along every paste route; a death test
 * shows the plain QPlainTextEdit dying on such a paste. The last tests map between the box's
 * document and the CRLF message both ways, for text and for positions.
 */
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

#include "tests/ui/window_fixture.h"
#include "ui/message/message_box_text.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

TEST_F(WindowTest, TwoLettersALineBreakAndOneMoreLetterCountFive) {
    // The LF becomes CRLF in the message: 2 + 2 + 1 = 5.
    TypeMessage(u"ab\nc"_s);
    EXPECT_EQ(lengthCounter->text(), u"5");
    EXPECT_EQ(window->Host().Message(), u"ab\r\nc");
    EXPECT_EQ(window->Host().MessageLength(), 5u);
}

TEST_F(WindowTest, TheCounterFollowsEveryEdit) {
    TypeMessage(u"abc"_s);
    EXPECT_EQ(lengthCounter->text(), u"3");
    QTest::keyClick(messageBox, Qt::Key_Backspace);
    EXPECT_EQ(lengthCounter->text(), u"2");
    QTest::keyClick(messageBox, Qt::Key_Return);
    QTest::keyClick(messageBox, Qt::Key_Return);
    // From "ab" (2), each Return adds a two-character break: 2 + 2 + 2 = 6.
    EXPECT_EQ(lengthCounter->text(), u"6");
    messageBox->selectAll();
    QTest::keyClick(messageBox, Qt::Key_Delete);
    EXPECT_EQ(lengthCounter->text(), u"0");
}

TEST_F(WindowTest, DoubleClickOnMessageEmptiesTheMessage) {
    TypeMessage(u"hi\nthere"_s);
    // "hi", a CRLF and "there": 2 + 2 + 5 = 9.
    ASSERT_EQ(lengthCounter->text(), u"9");
    DoubleClickMessageLabel();
    EXPECT_TRUE(messageBox->toPlainText().isEmpty());
    EXPECT_TRUE(window->Host().Message().empty());
    EXPECT_EQ(lengthCounter->text(), u"0");
    // Emptying the message leaves the keyword box's text as it was.
    EXPECT_EQ(keywordBox->text(), u"Tamik");
}

TEST_F(WindowTest, DoubleClickOnAnEmptyMessageChangesNothing) {
    int changes = 0;
    // Counts textChanged emissions; emptying an empty message must emit none.
    QObject::connect(messageBox, &QPlainTextEdit::textChanged, [&] { ++changes; });
    DoubleClickMessageLabel();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(lengthCounter->text(), u"0");
}

TEST_F(WindowTest, PastedFormattingIsDropped) {
    auto* formatted = new QMimeData;
    // The HTML carries bold, italic and a colour; the plain-text form is there too, and only it
    // may reach the box.
    formatted->setHtml(u"<b>bold</b><br><i>and</i> <span style='color:red'>red</span>"_s);
    formatted->setText(u"bold\nand red"_s);
    QApplication::clipboard()->setMimeData(formatted);  // takes it over
    messageBox->setFocus();
    messageBox->paste();
    EXPECT_EQ(window->Host().Message(), u"bold\r\nand red");
    // "bold", a CRLF and "and red": 4 + 2 + 7 = 13.
    EXPECT_EQ(lengthCounter->text(), u"13");
    EXPECT_EQ(messageBox->document()->toPlainText(), u"bold\nand red");
    // Every fragment of every block is checked, so no bold, italic or foreground colour survives
    // anywhere in the document.
    for (QTextBlock block = messageBox->document()->begin(); block.isValid();
         block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            EXPECT_NE(format.fontWeight(), QFont::Bold);
            EXPECT_FALSE(format.fontItalic());
            EXPECT_FALSE(format.hasProperty(QTextFormat::ForegroundBrush));
        }
    }
}

// A clipboard that nobody owns (after a login, or once the program that copied has
// closed) hands out data without a single format.
void EmptyTheClipboard() {
    QApplication::clipboard()->setMimeData(new QMimeData);  // takes it over
}

TEST_F(WindowTest, PastingFromAnEmptyClipboardChangesNothing) {
    TypeMessage(u"keep\nme"_s);
    EmptyTheClipboard();
    int changes = 0;
    QObject::connect(messageBox, &QPlainTextEdit::textChanged, [&] { ++changes; });
    // Ctrl+V, Shift+Insert and paste() are all tried; none may change the text.
    QTest::keyClick(messageBox, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(messageBox, Qt::Key_Insert, Qt::ShiftModifier);
    messageBox->paste();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(window->Host().Message(), u"keep\r\nme");
    // "keep", a CRLF and "me": 4 + 2 + 2 = 8.
    EXPECT_EQ(lengthCounter->text(), u"8");
}

TEST_F(WindowTest, PastingDataWithoutTextChangesNothing) {
    TypeMessage(u"abc"_s);
    auto* picture = new QMimeData;
    // Only image data and no text form.
    picture->setData(u"image/png"_s, QByteArray("\x89PNG", 4));
    QApplication::clipboard()->setMimeData(picture);
    QTest::keyClick(messageBox, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->Host().Message(), u"abc");
}

TEST_F(WindowTest, PlainTextStillPastesAtTheCursor) {
    TypeMessage(u"ac"_s);
    // Left puts the caret between "a" and "c", so the paste lands there.
    QTest::keyClick(messageBox, Qt::Key_Left);
    QApplication::clipboard()->setText(u"b\nb"_s);
    QTest::keyClick(messageBox, Qt::Key_V, Qt::ControlModifier);
    // The pasted LF becomes CRLF: a, b, CRLF, b, c is 6 characters.
    EXPECT_EQ(window->Host().Message(), u"ab\r\nbc");
    EXPECT_EQ(lengthCounter->text(), u"6");
}

TEST_F(WindowTest, TheContextMenuOffersNoPasteFromAnEmptyClipboard) {
    EmptyTheClipboard();
    // The caller owns the menu createStandardContextMenu returns, so the unique_ptr deletes it.
    const std::unique_ptr<QMenu> menu(messageBox->createStandardContextMenu());
    // "edit-paste" is the object name Qt gives the standard menu's paste action.
    const QAction* paste = menu->findChild<QAction*>(u"edit-paste"_s);
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->isEnabled());
}

// The Qt fault that MessageBox works around. Once this fails, Qt is fixed and the
// guard can go.
TEST(QtPasteFault, APlainTextBoxDiesPastingFromAnEmptyClipboard) {
    // The threadsafe style runs the statement in a fresh run of the test binary and not a bare
    // fork, which matters with Qt's threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern accepts any output, so only the death itself is checked.
    EXPECT_DEATH(
        {
            QPlainTextEdit box;
            EmptyTheClipboard();
            box.paste();
        },
        "");
}

TEST(MessageBoxText, EveryKindOfBreakInTheDocumentBecomesCrLf) {
    QTextDocument document;
    document.setPlainText(u"a\nb"_s);
    EXPECT_EQ(MessageFromDocument(document), u"a\r\nb");

    // A line separator (Shift+Enter) is a line break too; a no-break space stays one.
    document.setPlainText(u"x"_s + QChar(QChar::LineSeparator) + u"y"_s + QChar(QChar::Nbsp));
    // The line separator becomes CRLF; the no-break space is kept as is.
    EXPECT_EQ(MessageFromDocument(document), u"x\r\ny\u00A0");

    document.setPlainText(QString());
    EXPECT_EQ(MessageFromDocument(document), u"");

    document.setPlainText(u"end\n"_s);
    // A break at the very end is kept as a trailing CRLF.
    EXPECT_EQ(MessageFromDocument(document), u"end\r\n");
}

// Long texts are taken in stretches: breaks at every place within and across them, among
// characters above U+2000 (which share bits with the breaks) and below it.
TEST(MessageBoxText, BreaksAnywhereInALongTextBecomeCrLf) {
    const std::u16string filler = u"ab\u4e2dc\u2000\u201cxyz\u00e9\u3000";
    // Lengths just under, at and over 32 and its multiples, and one long text; breaks go at every
    // seventh place from 0 to the end.
    for (std::size_t length : {31u, 32u, 33u, 64u, 95u, 200u}) {
        for (std::size_t at = 0; at <= length; at += 7) {
            std::u16string plain;
            while (plain.size() < length) {
                plain += filler;
            }
            plain.resize(length);
            std::u16string expected = plain;
            plain.insert(at, 1, u'\n');
            expected.insert(at, u"\r\n");
            QTextDocument document;
            // The document holds the text, a paragraph break and the text again, so both a break
            // inside a paragraph's text and one between paragraphs are converted.
            const std::u16string twoParagraphs = plain + u'\n';
            document.setPlainText(QString::fromStdU16String(twoParagraphs + plain));
            const std::u16string expectedMessage = expected + u"\r\n";
            EXPECT_EQ(MessageFromDocument(document), expectedMessage + expected)
                << length << " " << at;
        }
    }
}

TEST(MessageBoxText, CrLfFromTheMessageIsOneBreakInTheBox) {
    QTextDocument document;
    // DocumentTextOf turns each CRLF into one break: three CRLFs give four blocks, and reading
    // them back gives the same message.
    document.setPlainText(DocumentTextOf(u"a\r\nb\r\n\r\nc"));
    EXPECT_EQ(document.blockCount(), 4);
    EXPECT_EQ(MessageFromDocument(document), u"a\r\nb\r\n\r\nc");
}

struct PositionCase {
    std::u16string_view message;
    std::size_t position;
    int documentPosition;
};

TEST(MessageBoxText, MessagePositionsMapToBoxPositions) {
    // A position past the end maps to the end (10 to 3); a position between CR and LF maps like
    // the one before the CR (2 to 1); a lone CR or LF counts as one character.
    const PositionCase cases[] = {
        {u"abc", 0, 0},      {u"abc", 2, 2},    {u"abc", 3, 3},    {u"abc", 10, 3},
        {u"a\r\nb", 1, 1},   {u"a\r\nb", 3, 2}, {u"a\r\nb", 4, 3}, {u"a\r\nb", 2, 1},
        {u"\r\n\r\n", 4, 2}, {u"a\rb", 2, 2},   {u"a\nb", 2, 2},
    };
    for (const PositionCase& c : cases) {
        EXPECT_EQ(DocumentPositionOf(c.message, c.position), c.documentPosition) << c.position;
    }
}

// Many positions at once, in one pass, map as each one does alone.
TEST(MessageBoxText, AscendingPositionsMapInOnePassAsEachAlone) {
    // Every position from 0 to one past the end, each twice, so the one-pass mapping must handle
    // duplicates and positions out of range.
    for (const std::u16string_view message :
         {u"", u"abc", u"a\r\nb", u"\r\n\r\n", u"a\rb\r\r\n\nc", u"\r\nx\r\n"}) {
        std::vector<std::size_t> positions;
        std::vector<int> expected;
        for (std::size_t position = 0; position <= message.size() + 1; ++position) {
            positions.push_back(position);
            positions.push_back(position);  // the same twice, as an empty range has it
            expected.push_back(DocumentPositionOf(message, position));
            expected.push_back(expected.back());
        }
        EXPECT_EQ(DocumentPositionsOf(message, positions), expected);
    }
}

}  // namespace
}  // namespace zarventa::test_support
