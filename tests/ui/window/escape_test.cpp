// Escape cancels a running Encode or Decode, as Ctrl+C does, from every control.

#include "commands/dialog_texts.h"
#include "tests/ui/window_fixture.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

TEST_F(WindowTest, EscapeIsASecondShortcutOfCancelAndTheMenuShowsCtrlC) {
    QAction* cancel = Action("mnuCancel");
    // shortcut() returns the first sequence, so the menu shows Ctrl+C while Escape works as a
    // second one.
    EXPECT_EQ(cancel->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(cancel->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_C),
                                                        QKeySequence(Qt::Key_Escape)}));
}

TEST_F(WindowTest, EscapeCancelsARunningEncodeOrDecodeFromEveryControl) {
    window->ShowPicture(CarrierImage(100, 100));
    TypeMessage(u"a message long enough to be cancelled halfway"_s);
    const std::u16string typed = window->Host().Message();
    // An Encode first, so the Decode runs below have a message to read.
    Action("mnuEncode")->trigger();
    ASSERT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingComplete)});

    struct Run {
        const char* item;
        std::u16string_view cancelled;
    };
    constexpr int kCancelAt = 4;
    // Two commands times three focused controls make six runs, each cancelled at yield 4.
    for (const Run& run : {Run{"mnuEncode", texts::kEncodingCancelled},
                           Run{"mnuDecode", texts::kDecodingCancelled}}) {
        for (QWidget* focus : {static_cast<QWidget*>(keywordBox), static_cast<QWidget*>(messageBox),
                               static_cast<QWidget*>(pictureView)}) {
            platform.messageDialogs.shown.clear();
            // Resets the dialog log and the yield count so each run is judged on its own.
            platform.eventYield.processed = 0;
            platform.eventYield.beforeEvents = [&](int yield) {
                if (yield == kCancelAt) {
                    focus->setFocus();
                    QTest::keyClick(focus, Qt::Key_Escape);
                }
            };
            Action(run.item)->trigger();
            const std::string where =
                std::string(run.item) + " from " + focus->objectName().toStdString();
            EXPECT_EQ(DialogTexts(), std::vector{QStringOf(run.cancelled)}) << where;
            EXPECT_EQ(platform.eventYield.processed, kCancelAt) << where;
            // Escape in the keyword box cancels and does not change the keyword.
            EXPECT_EQ(keywordBox->text(), u"Tamik") << where;
            platform.eventYield.beforeEvents = nullptr;
            // Puts the full message back, since a cancelled Decode leaves only part of it.
            window->Host().ReplaceMessage(typed);
        }
    }
}

// Escape with nothing running sets the cancel flag and does nothing else: no dialog, and the
// message unchanged.
TEST_F(WindowTest, EscapeWhileNothingRunsOnlySetsTheCancelFlag) {
    TypeMessage(u"left as it is"_s);
    QTest::keyClick(messageBox, Qt::Key_Escape);
    EXPECT_EQ(window->Host().State().cancelFlag, kFlagSet);
    EXPECT_EQ(window->Host().Message(), u"left as it is");
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
    // The next command clears the flag as it starts.
    Action("mnuEncode")->trigger();
    EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingComplete)});
}

}  // namespace
}  // namespace zarventa::test_support
