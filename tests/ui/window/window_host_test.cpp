// The window as the commands' host, driven by scripted commands.

#include <QTextCursor>

#include "tests/ui/window_fixture.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// Due only when the test says so.
class GatedEventYield final : public EventYield {
  public:
    // The test alone decides when a hand-over of events is due.
    bool Due() override { return due; }
    // Each hand-over is counted, then the test's hook runs, and then Qt's pending events are
    // handled, so the hook can queue events that this same call delivers.
    void ProcessPending() override {
        ++processed;
        if (beforeEvents) {
            beforeEvents();
        }
        QCoreApplication::processEvents();
    }

    bool due = false;
    // Counts hand-overs, letting tests check how many yields were actually due.
    int processed = 0;
    std::function<void()> beforeEvents;
};

// Builds the window with the gated yield in place of the fake platform's yield, and with a
// scripted encode command as the only command.
class WindowHostTest : public ::testing::Test {
  protected:
    void MakeWindow(std::function<void(CommandHost&)> encode) {
        window = std::make_unique<MainWindow>(
            PlatformServices{platform.messageDialogs, platform.fileDialogs, gate,
                             platform.documentViewer},
            WindowCommands{std::move(encode), {}});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        messageBox = window->findChild<QPlainTextEdit*>(u"rtbMsg"_s);
        lengthCounter = window->findChild<QLabel*>(u"lblLn"_s);
    }

    // The scripted command runs within this trigger, so a test's checks can follow it directly.
    void RunEncode() { window->findChild<QAction*>(u"mnuEncode"_s)->trigger(); }

    FakePlatform platform;
    GatedEventYield gate;
    std::unique_ptr<MainWindow> window;
    QPlainTextEdit* messageBox = nullptr;
    QLabel* lengthCounter = nullptr;
};

// A yield that is not due leaves the screen as it was. A due yield shows the text, the length and
// the title's progress. The end of the run shows the last state.
TEST_F(WindowHostTest, ChangesReachTheScreenAtTheYieldThatHandsOverEventsAndAtTheEnd) {
    std::vector<QString> seen;
    auto look = [&] {
        seen.push_back(messageBox->toPlainText() + u'|' + lengthCounter->text() + u'|' +
                       window->windowTitle());
    };
    MakeWindow([&](CommandHost& host) {
        host.SetMessageText(u"abc");
        host.SetProgress({1, 3});
        EXPECT_EQ(host.YieldToPendingEvents(), AfterYield::kGoOn);  // not due
        look();
        gate.due = true;
        EXPECT_EQ(host.YieldToPendingEvents(), AfterYield::kGoOn);
        look();
        gate.due = false;
        // The box shows "\r\n" as one line break, but the command's length counts it as two,
        // giving 6. A slice past the end is empty.
        host.AppendToMessage(u"\r\nd");
        host.SetProgress({3, 3});
        EXPECT_EQ(host.MessageLength(), 6u);
        EXPECT_EQ(host.MessageText(), u"abc\r\nd");
        EXPECT_EQ(host.MessageSlice(3, 2), u"\r\n");
        EXPECT_EQ(host.MessageSlice(5, 2), u"d");
        EXPECT_EQ(host.MessageSlice(9, 2), u"");
    });
    RunEncode();
    look();
    const std::vector<QString> expected = {
        u"|0|Zarventa v1.60"_s,
        u"abc|3|Encoding: 1/3 = 33.33%"_s,
        u"abc\nd|6|Encoding: 3/3 = 100%"_s,
    };
    EXPECT_EQ(seen, expected);
    // Only the one due yield handed over events.
    EXPECT_EQ(gate.processed, 1);
}

// Selection positions count "\r\n" as two, so 3 is the start of "bc" in the box.
TEST_F(WindowHostTest, TheMessageSelectionIsShownInBoxPositions) {
    MakeWindow([](CommandHost& host) {
        host.SetMessageText(u"a\r\nbcd");
        host.SetMessageSelection(3, 2);  // "bc"
    });
    RunEncode();
    EXPECT_EQ(messageBox->textCursor().selectedText(), u"bc");
}

// Replacing the text after setting a selection removes the selection and leaves the caret at
// position 0.
TEST_F(WindowHostTest, SettingTheTextAfterASelectionLeavesTheCaretAtTheStart) {
    MakeWindow([](CommandHost& host) {
        host.SetMessageText(u"abcdef");
        host.SetMessageSelection(2, 2);
        host.SetMessageText(u"xyz");
    });
    RunEncode();
    EXPECT_EQ(messageBox->toPlainText(), u"xyz");
    EXPECT_FALSE(messageBox->textCursor().hasSelection());
    EXPECT_EQ(messageBox->textCursor().position(), 0);
}

// When a dialog opens, the box and the title already show the state set just before it.
TEST_F(WindowHostTest, ADialogShowsTheCurrentStateBehindIt) {
    QString behindDialog;
    platform.messageDialogs.onShow = [&](const MessageDialogRequest&) {
        behindDialog = messageBox->toPlainText() + u'|' + window->windowTitle();
    };
    MakeWindow([](CommandHost& host) {
        host.SetMessageText(u"shown");
        host.SetProgress({1, 8});
        host.ShowDialog({u"Text", u"Title", true});
    });
    RunEncode();
    EXPECT_EQ(behindDialog, u"shown|Encoding: 1/8 = 12.5%");
    ASSERT_EQ(platform.messageDialogs.shown.size(), 1u);
    EXPECT_EQ(platform.messageDialogs.shown[0].text, u"Text");
    EXPECT_EQ(platform.messageDialogs.shown[0].title, u"Title");
    EXPECT_TRUE(platform.messageDialogs.shown[0].informationIcon);
}

// The close is queued during the second hand-over and delivered by that same processEvents. From
// then on every yield answers kAbandon without handing over, and a dialog asked for later is not
// shown.
TEST_F(WindowHostTest, AfterTheWindowClosesEveryYieldSaysAbandonAndNoDialogAppears) {
    std::vector<AfterYield> answers;
    MakeWindow([&](CommandHost& host) {
        gate.due = true;
        gate.beforeEvents = [&] {
            if (gate.processed == 2) {
                QMetaObject::invokeMethod(window.get(), &QWidget::close, Qt::QueuedConnection);
            }
        };
        for (int i = 0; i < 4; ++i) {
            answers.push_back(host.YieldToPendingEvents());
        }
        host.ShowDialog({u"too late", {}, false});
    });
    RunEncode();
    const std::vector<AfterYield> expected = {AfterYield::kGoOn, AfterYield::kAbandon,
                                              AfterYield::kAbandon, AfterYield::kAbandon};
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(gate.processed, 2);  // no events are handled once the program is ending
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    EXPECT_FALSE(window->isVisible());
}

// The command reads the keyword box, whose default is "Tamik", so the selection at 3 with length 1
// covers "i".
TEST_F(WindowHostTest, TheKeywordAndItsSelectionComeFromTheKeywordBox) {
    MakeWindow([](CommandHost& host) {
        EXPECT_EQ(host.KeywordText(), u"Tamik");
        host.SetKeywordSelection(3, 1);
    });
    RunEncode();
    auto* keywordBox = window->findChild<QLineEdit*>(u"txtKey"_s);
    EXPECT_EQ(keywordBox->selectionStart(), 3);
    EXPECT_EQ(keywordBox->selectedText(), u"i");
}

// The exchange swaps the two texts: the command gets the box's old "abc", the box shows "\r\n" as
// a line break, and the counter counts 5.
TEST_F(WindowHostTest, ExchangingTheMessageGivesBackTheTextItReplaced) {
    MakeWindow([](CommandHost& host) {
        std::u16string text = u"x\r\nyz";
        host.ExchangeMessageText(text);
        EXPECT_EQ(text, u"abc");
        EXPECT_EQ(host.MessageText(), u"x\r\nyz");
        EXPECT_EQ(host.MessageLength(), 5u);
    });
    messageBox->setPlainText(u"abc"_s);
    RunEncode();
    EXPECT_EQ(messageBox->toPlainText(), u"x\nyz");
    EXPECT_EQ(lengthCounter->text(), u"5");
}

// What the box showed when the run began is kept from the run's first write into it, here
// at a hand-over of events: a run that puts that text back leaves the user no undo step,
// one that does not leaves one.
TEST_F(WindowHostTest, ARunThatShowedAChangeAndPutTheTextBackLeavesNoUndoStep) {
    // The run appends and hands over, so the box shows "abc***". If the run then restores "abc",
    // the document has no undo step left. If it writes "abd", one remains.
    for (const bool putBack : {true, false}) {
        MakeWindow([this, putBack](CommandHost& host) {
            host.AppendToMessage(u"***");
            gate.due = true;
            EXPECT_EQ(host.YieldToPendingEvents(), AfterYield::kGoOn);
            gate.due = false;
            EXPECT_EQ(messageBox->toPlainText(), u"abc***");
            host.SetMessageText(putBack ? u"abc" : u"abd");
        });
        messageBox->setPlainText(u"abc"_s);
        // The undo history is cleared so that only the run's own writes can leave an undo step.
        messageBox->document()->clearUndoRedoStacks();
        RunEncode();
        EXPECT_EQ(messageBox->toPlainText(), putBack ? u"abc"_s : u"abd"_s);
        EXPECT_EQ(messageBox->document()->isUndoAvailable(), !putBack) << putBack;
    }
}

}  // namespace
}  // namespace zarventa::test_support
