// Encode and Decode run from the window, with the user acting between symbols.

#include <QClipboard>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include "codec/keyword_stride.h"
#include "commands/dialog_texts.h"
#include "platform/throttled_event_yield.h"
#include "tests/ui/window_fixture.h"
#include "ui/message/message_box_text.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// The dialog texts a finished Encode and a finished Decode show, converted once for all the
// comparisons below.
const QString kEncodingComplete = QStringOf(texts::kEncodingComplete);
const QString kDecodingComplete = QStringOf(texts::kDecodingComplete);

// Counts the positions where the two pictures' pixels differ; `after` must have at least as many
// pixels as `before`, as two states of the same picture do.
int ChangedPixels(const CarrierImage& before, const CarrierImage& after) {
    int changed = 0;
    for (std::size_t i = 0; i < before.Pixels().size(); ++i) {
        changed += before.Pixels()[i] != after.Pixels()[i] ? 1 : 0;
    }
    return changed;
}

// Runs `action` from the event loop, as a click on it would.
void ChooseLater(QAction* action) {
    // The queued call makes the trigger wait for the event loop, so actions queued before
    // QApplication::exec() run inside it, in the order they were queued.
    QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
}

TEST_F(WindowTest, EncodeThenDecodeThroughTheMenusGivesTheMessageBack) {
    const CarrierImage blank = window->Picture().Carrier();
    TypeMessage(u"Hello there\nsecond line!"_s);
    const std::u16string typed = window->Host().Message();
    // The host keeps each line break as "\r\n", while the box shows "\n": 11 + 2 + 12 = 25 units.
    ASSERT_EQ(typed, u"Hello there\r\nsecond line!");

    Action("mnuEncode")->trigger();
    ASSERT_EQ(DialogTexts(), std::vector{kEncodingComplete});
    const MessageDialogRequest& encoded = platform.messageDialogs.shown[0];
    EXPECT_TRUE(encoded.title.isEmpty());  // the application's title
    EXPECT_FALSE(encoded.informationIcon);
    EXPECT_EQ(window->Host().Message(), typed);
    EXPECT_EQ(messageBox->toPlainText(), u"Hello there\nsecond line!");
    EXPECT_EQ(lengthCounter->text(), u"25");
    // 25 message units plus the three closing asterisks give 28 symbols.
    EXPECT_EQ(window->windowTitle(), u"Encoding: 28/28 = 100%");
    EXPECT_GT(ChangedPixels(blank, window->Picture().Carrier()), 0);
    EXPECT_FALSE(window->Running());
    EXPECT_FALSE(messageBox->isReadOnly());
    EXPECT_FALSE(keywordBox->isReadOnly());

    // A cancel asked while nothing runs does not touch the next command.
    Action("mnuCancel")->trigger();
    // Double-clicking the message caption empties the message, as the counter's 0 shows, so the
    // Decode below has to bring it back from the picture.
    DoubleClickMessageLabel();
    ASSERT_EQ(lengthCounter->text(), u"0");
    Action("mnuDecode")->trigger();
    EXPECT_EQ(DialogTexts(), (std::vector{kEncodingComplete, kDecodingComplete}));
    EXPECT_EQ(window->Host().Message(), typed);
    EXPECT_EQ(messageBox->toPlainText(), u"Hello there\nsecond line!");
    EXPECT_EQ(lengthCounter->text(), u"25");
    // After a Decode, the cursor rests at the start of the box with nothing selected.
    EXPECT_EQ(messageBox->textCursor().position(), 0);
    EXPECT_FALSE(messageBox->textCursor().hasSelection());

    // The keyword box's selection rests on the last character the stride looked up.
    const std::size_t last = KeywordStride(u"Tamik").lastLookedUp;
    EXPECT_EQ(keywordBox->selectionStart(), static_cast<int>(last));
    EXPECT_EQ(keywordBox->selectedText().size(), 1);
}

TEST_F(WindowTest, TheCaptionShowsTheProgressDuringARun) {
    TypeMessage(u"ab"_s);
    std::vector<QString> captions;
    std::vector<QString> counters;
    std::vector<std::size_t> lengths;
    // The fake yield calls this hook at each yield with its number, before it hands over events,
    // so these vectors hold one entry per yield.
    platform.eventYield.beforeEvents = [&](int) {
        captions.push_back(window->windowTitle());
        counters.push_back(lengthCounter->text());
        lengths.push_back(window->Host().MessageLength());
    };
    Action("mnuEncode")->trigger();
    ASSERT_EQ(DialogTexts(), std::vector{kEncodingComplete});

    // Six yields hide "ab***"; five more read it back while verifying.
    const std::vector<QString> expected = {
        u"Encoding: 0/5 = 0%"_s,   u"Encoding: 1/5 = 20%"_s,  u"Encoding: 2/5 = 40%"_s,
        u"Encoding: 3/5 = 60%"_s,  u"Encoding: 4/5 = 80%"_s,  u"Encoding: 5/5 = 100%"_s,
        u"Encoding: 5/5 = 100%"_s, u"Encoding: 5/5 = 100%"_s, u"Encoding: 5/5 = 100%"_s,
        u"Encoding: 5/5 = 100%"_s, u"Encoding: 5/5 = 100%"_s,
    };
    EXPECT_EQ(captions, expected);
    // The counter follows the message the command works on at every yield.
    ASSERT_EQ(counters.size(), lengths.size());
    for (std::size_t i = 0; i < counters.size(); ++i) {
        EXPECT_EQ(counters[i], QString::number(lengths[i])) << "yield " << i + 1;
    }
    // At the first yield the command already works on "ab***", 5 symbols.
    EXPECT_EQ(lengths.front(), 5u);
    EXPECT_EQ(lengths.back(), 4u);  // "ab**" read back before the last asterisk
    EXPECT_EQ(window->windowTitle(), u"Encoding: 5/5 = 100%");
}

// Checks that the percentage uses the German decimal comma instead of a point.
TEST_F(WindowTest, TheProgressUsesTheLocalesDecimalSeparator) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // "abcd" plus "***" is 7 symbols; the second yield shows 1/7 = 14.2857…, cut to two places as
    // 14,28.
    TypeMessage(u"abcd"_s);
    std::vector<QString> captions;
    platform.eventYield.beforeEvents = [&](int) { captions.push_back(window->windowTitle()); };
    Action("mnuEncode")->trigger();
    // The default locale is restored before the assertions, so a failed ASSERT does not leave
    // German in place for later tests.
    QLocale::setDefault(previous);
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions[1], u"Encoding: 1/7 = 14,28%");
}

TEST_F(WindowTest, CommandsAndEditsAreRefusedDuringARun) {
    TypeMessage(u"hello"_s);
    const CarrierImage before = window->Picture().Carrier();
    bool checkedDuringRun = false;
    // Everything below is tried once, at the second yield, while the Encode is still running.
    platform.eventYield.beforeEvents = [&](int yield) {
        if (yield != 2) {
            return;
        }
        checkedDuringRun = true;
        EXPECT_TRUE(window->Running());
        EXPECT_TRUE(messageBox->isReadOnly());
        EXPECT_TRUE(keywordBox->isReadOnly());
        // A second run, by shortcut or by menu.
        messageBox->setFocus();
        QTest::keyClick(messageBox, Qt::Key_E, Qt::ControlModifier);
        QTest::keyClick(messageBox, Qt::Key_D, Qt::ControlModifier);
        Action("mnuDecode")->trigger();
        Action("mnuEncode")->trigger();
        // Edits of the message and the keyword.
        QTest::keyClicks(messageBox, u"xyz"_s);
        QApplication::clipboard()->setText(u"pasted"_s);
        messageBox->paste();
        DoubleClickMessageLabel();
        keywordBox->setFocus();
        QTest::keyClicks(keywordBox, u"qq"_s);
        QTest::keyClick(keywordBox, Qt::Key_Backspace);
        // Another picture, and the file commands.
        EXPECT_FALSE(window->ShowPicture(CarrierImage(10, 10)));
        for (const char* item : {"mnuOpen", "mnuSave", "mnuSaveAs", "mnuMessage"}) {
            // These commands must neither run nor open a file dialog, as the empty dialog log
            // after the run shows.
            Action(item)->trigger();
        }
        // The Help menu stays there.
        for (const char* item : {"mnuAbout", "mnuHowToUse", "mnuLicense", "mnuCancel", "mnuExit"}) {
            EXPECT_TRUE(Action(item)->isEnabled()) << item;
        }
    };
    Action("mnuEncode")->trigger();
    ASSERT_TRUE(checkedDuringRun);

    EXPECT_EQ(DialogTexts(), std::vector{kEncodingComplete});
    // None of the refused edits reached the message, the keyword or the 400-pixel-wide picture.
    EXPECT_EQ(window->Host().Message(), u"hello");
    EXPECT_EQ(messageBox->toPlainText(), u"hello");
    EXPECT_EQ(keywordBox->text(), u"Tamik");
    EXPECT_EQ(window->Picture().Carrier().Width(), 400);
    EXPECT_FALSE(pictureView->isVisible());
    EXPECT_TRUE(platform.fileDialogs.asked.empty());
    EXPECT_FALSE(window->Running());
    EXPECT_FALSE(messageBox->isReadOnly());
    EXPECT_FALSE(keywordBox->isReadOnly());
}

TEST_F(WindowTest, CtrlCInTheMessageBoxCancelsARunningEncode) {
    // The message has 45 units; with the three asterisks that makes 48 symbols.
    TypeMessage(u"a message long enough to be cancelled halfway"_s);
    const std::u16string typed = window->Host().Message();
    const CarrierImage blank = window->Picture().Carrier();
    QApplication::clipboard()->setText(u"left alone"_s);
    constexpr int kCancelAt = 10;
    platform.eventYield.beforeEvents = [&](int yield) {
        if (yield == kCancelAt) {
            messageBox->setFocus();
            // With the whole text selected, Ctrl+C still cancels and copies nothing, so the
            // clipboard keeps "left alone".
            messageBox->selectAll();
            QTest::keyClick(messageBox, Qt::Key_C, Qt::ControlModifier);
        }
    };
    Action("mnuEncode")->trigger();

    EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingCancelled)});
    // The symbol whose yield saw the cancel is still hidden, and no other.
    EXPECT_EQ(platform.eventYield.processed, kCancelAt);
    // Yield 10 saw 9 symbols hidden, and 9/48 = 18.75 %.
    EXPECT_EQ(window->windowTitle(), u"Encoding: 9/48 = 18.75%");
    // At most 10 changed pixels, one for each symbol reached, and at least one.
    EXPECT_LE(ChangedPixels(blank, window->Picture().Carrier()), kCancelAt);
    EXPECT_GT(ChangedPixels(blank, window->Picture().Carrier()), 0);
    EXPECT_EQ(window->Host().Message(), typed);
    EXPECT_EQ(messageBox->toPlainText(), QStringOf(typed));
    EXPECT_EQ(QApplication::clipboard()->text(), u"left alone");
}

TEST_F(WindowTest, CancelDuringADecodeKeepsWhatWasReadPlusOneSymbol) {
    TypeMessage(u"abcdefghij"_s);
    Action("mnuEncode")->trigger();
    ASSERT_EQ(DialogTexts(), std::vector{kEncodingComplete});
    DoubleClickMessageLabel();

    // Resets the yield count so the numbers seen by the hook start again at this Decode.
    platform.eventYield.processed = 0;
    platform.eventYield.beforeEvents = [&](int yield) {
        if (yield == 4) {
            keywordBox->setFocus();
            // Ctrl+C cancels from the keyword box too.
            QTest::keyClick(keywordBox, Qt::Key_C, Qt::ControlModifier);
        }
    };
    Action("mnuDecode")->trigger();
    EXPECT_EQ(DialogTexts(),
              (std::vector{kEncodingComplete, QStringOf(texts::kDecodingCancelled)}));
    // Cancelling at yield 4 leaves the four characters "abcd" as the message.
    EXPECT_EQ(window->Host().Message(), u"abcd");
    EXPECT_EQ(messageBox->toPlainText(), u"abcd");
    EXPECT_EQ(lengthCounter->text(), u"4");
    // The cancel flag stays set after the cancelled Decode.
    EXPECT_EQ(window->Host().State().cancelFlag, kFlagSet);
}

TEST_F(WindowTest, EncodeRefusesAMessageThatCouldNotReadBackAndChangesNothing) {
    const QString caption = window->windowTitle();
    const CarrierImage blank = window->Picture().Carrier();
    // Tamik's step 4 visits 30000 of the 120000 pixels of the blank picture.
    struct Case {
        std::u16string message;
        QString dialog;
    };
    const Case cases[] = {
        {u"Meet me at 10:30",
         u"The message holds a character that cannot be hidden: \":\" in line 1, column 14.  "
         u"Please remove or replace it."_s},
        {u"Price\r\n5 \u20ac",
         u"The message holds a character that cannot be hidden: \"\u20ac\" in line 2, column 3.  "
         u"Please remove or replace it."_s},
        {u"a\u00a0b",
         u"The message holds a character that cannot be hidden: U+00A0 in line 1, column 2.  "
         u"Please remove or replace it."_s},
        {u"x***y", QStringOf(texts::kThreeAsterisks)},
        {u"the end*", QStringOf(texts::kTrailingAsterisk)},
        {u"a\rb",
         u"The message holds a carriage return without a line feed in line 1, column 2.  "
         u"Please remove it or make it a line break."_s},
        {std::u16string(29998, u'x'),
         u"The message has 29998 symbols, but only 29997 fit in this picture with this "
         u"keyword.  Please shorten the message, or choose another keyword or a larger "
         u"picture."_s},
    };
    for (const Case& c : cases) {
        platform.messageDialogs.shown.clear();
        window->Host().ReplaceMessage(c.message);
        // The box text is taken after the replacement, since it shows "\n" where the host holds
        // "\r\n".
        const QString shown = messageBox->toPlainText();
        Action("mnuEncode")->trigger();
        EXPECT_EQ(DialogTexts(), std::vector{c.dialog});
        // Each refusal must leave the picture, message, box, caption and verifying flag as they
        // were, with nothing running.
        EXPECT_EQ(window->Picture().Carrier(), blank);
        EXPECT_EQ(window->Host().Message(), c.message);
        EXPECT_EQ(messageBox->toPlainText(), shown);
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_EQ(window->Host().State().verifyingFlag, kFlagClear);
        EXPECT_FALSE(window->Running());
    }
    // What fits is hidden at the first pass.
    platform.messageDialogs.shown.clear();
    window->Host().ReplaceMessage(std::u16string(29997, u'x'));
    Action("mnuEncode")->trigger();
    EXPECT_EQ(DialogTexts(), std::vector{kEncodingComplete});
    // A message that fits passes its verification at the first pass, with no retry.
    EXPECT_EQ(window->Host().State().retryCount, 0);
}

TEST_F(WindowTest, ACancelDuringTheVerificationEndsTheEncode) {
    TypeMessage(u"abcdefghij"_s);
    const std::u16string typed = window->Host().Message();
    const CarrierImage blank = window->Picture().Carrier();
    // Yields 1 to 14 hide the 13 symbols; the verification reads from yield 15 on.
    constexpr int kCancelAt = 17;
    platform.eventYield.beforeEvents = [&](int yield) {
        if (yield == kCancelAt) {
            messageBox->setFocus();
            QTest::keyClick(messageBox, Qt::Key_C, Qt::ControlModifier);
        }
    };
    Action("mnuEncode")->trigger();

    // A cancel after hiding but before the read-back is complete gives the "cancelled, unchecked"
    // dialog.
    EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingCancelledUnchecked)});
    EXPECT_EQ(platform.eventYield.processed, kCancelAt);  // no further pass
    EXPECT_EQ(window->Host().Message(), typed);
    EXPECT_EQ(messageBox->toPlainText(), QStringOf(typed));
    EXPECT_EQ(window->Host().State().verifyingFlag, kFlagClear);
    EXPECT_NE(window->Picture().Carrier(), blank);

    // The message was hidden; a Decode shows it.
    platform.eventYield.beforeEvents = nullptr;
    DoubleClickMessageLabel();
    Action("mnuDecode")->trigger();
    EXPECT_EQ(DialogTexts(),
              (std::vector{QStringOf(texts::kEncodingCancelledUnchecked), kDecodingComplete}));
    EXPECT_EQ(window->Host().Message(), typed);
}

TEST_F(WindowTest, ADecodeThatFindsNoMessageLeavesTheTypedTextAlone) {
    TypeMessage(u"my draft\nof two lines"_s);
    const std::u16string typed = window->Host().Message();
    // A keyword other than the one used for hiding finds no message, and the typed draft must stay
    // as it was.
    SetKeyword(u"Wrong"_s);
    Action("mnuDecode")->trigger();
    EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kNoHiddenMessage)});
    EXPECT_EQ(window->Host().Message(), typed);
    EXPECT_EQ(messageBox->toPlainText(), u"my draft\nof two lines");
    EXPECT_EQ(lengthCounter->text(), QString::number(typed.size()));
}

// With the real yield, which hands events over only now and then and refreshes a long
// message seldom, the box still ends up showing the true text.
TEST(ThrottledWindow, TheBoxEndsShowingTheMessageThatTheCommandsLeft) {
    FakePlatform platform;
    ThrottledEventYield throttled;
    MainWindow window(
        {platform.messageDialogs, platform.fileDialogs, throttled, platform.documentViewer});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* messageBox = window.findChild<QPlainTextEdit*>(u"rtbMsg"_s);
    auto* lengthCounter = window.findChild<QLabel*>(u"lblLn"_s);

    std::u16string message;
    // Each line carries the message length reached so far; the loop stops at the first length of
    // 3000 or more.
    while (message.size() < 3000) {
        message += u"Line of the message, number " +
                   QString::number(message.size()).toStdU16String() + u"\r\n";
    }
    window.Host().ReplaceMessage(message);
    window.Actions().encode->trigger();
    // The message is emptied, so whatever the box shows afterwards must come from the Decode.
    window.Host().ReplaceMessage(u"");
    window.Actions().decode->trigger();

    EXPECT_EQ(DialogTextsOf(platform), (std::vector{kEncodingComplete, kDecodingComplete}));
    EXPECT_EQ(window.Host().Message(), message);
    // The box's document, read back as a message, must match the host's message.
    EXPECT_EQ(MessageFromDocument(*messageBox->document()), message);
    EXPECT_EQ(lengthCounter->text(), QString::number(message.size()));
}

// Keys already on their way to a menu when Exit is chosen (typing "x" and then "o" into
// the File menu) reach it after the window has closed; a dialog of the command they
// chose would keep the program alive without its window.
TEST_F(WindowTest, NothingChosenAfterExitRuns) {
    // Exit is queued first and the nine commands after it, so each command arrives after Exit has
    // closed the window.
    ChooseLater(Action("mnuExit"));
    for (const char* item : {"mnuOpen", "mnuSave", "mnuSaveAs", "mnuMessage", "mnuEncode",
                             "mnuDecode", "mnuAbout", "mnuHowToUse", "mnuLicense"}) {
        ChooseLater(Action(item));
    }
    // The loop ends with 0 once the window has closed; none of the later commands may open a
    // dialog or a document.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(platform.fileDialogs.asked.empty());
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    EXPECT_TRUE(platform.documentViewer.shown.empty());
}

struct Ending {
    const char* name;
    bool byMenu;  // Exit from the File menu, or the window's close button
    int atYield;  // 3: while hiding; 60: while verifying (45 yields hide the message)
};

// GoogleTest prints each parameter by its name instead of as bytes.
void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class EndingDuringARun : public WindowTest, public ::testing::WithParamInterface<Ending> {};

// Exit or close during an Encode must end the program at once, without dialogs or further symbols,
// and leave a saved file and its directory untouched.
TEST_P(EndingDuringARun, EndsTheProgramAtOnceAndLeavesSavedFilesAlone) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString savedPath = directory.filePath(u"saved.bmp"_s);
    {
        // Writes a BMP file and keeps its bytes, to compare after the run has been ended.
        QImage earlier(40, 30, QImage::Format_RGB32);
        earlier.fill(Qt::darkCyan);
        ASSERT_TRUE(earlier.save(savedPath, "BMP"));
    }
    QFile saved(savedPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray savedBytes = saved.readAll();
    saved.close();

    TypeMessage(u"a message long enough to be ended halfway"_s);
    const Ending ending = GetParam();
    CarrierImage atEnding;
    platform.eventYield.beforeEvents = [&](int yield) {
        if (yield != ending.atYield) {
            return;
        }
        // The picture as it stands at the ending yield, which must also be the final one.
        atEnding = window->Picture().Carrier();
        if (ending.byMenu) {
            ChooseLater(Action("mnuExit"));
        } else {
            // The same path the window's close button takes.
            QMetaObject::invokeMethod(window.get(), &QWidget::close, Qt::QueuedConnection);
        }
    };
    // The Encode is queued so that it runs inside exec(), where the Exit or close can end the
    // loop.
    ChooseLater(Action("mnuEncode"));
    // The program's event loop: it ends once the window has gone.
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_EQ(platform.eventYield.processed, ending.atYield);
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Picture().Carrier(), atEnding);  // no symbol after the ending
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), savedBytes);
    // Only the saved file is left in the directory, so no other file was written there.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), QStringList{u"saved.bmp"_s});
}

// Exit or close, each while hiding (yield 3) or verifying (yield 60): the 41-unit message plus
// "***" is 44 symbols, hidden in 45 yields.
INSTANTIATE_TEST_SUITE_P(ExitOrClose, EndingDuringARun,
                         ::testing::Values(Ending{"ExitWhileHiding", true, 3},
                                           Ending{"CloseWhileHiding", false, 3},
                                           Ending{"ExitWhileVerifying", true, 60},
                                           Ending{"CloseWhileVerifying", false, 60}),
                         [](const ::testing::TestParamInfo<Ending>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace zarventa::test_support
