// The window from the keyboard alone: every focus stop shows its focus, nothing typed
// vanishes without a sign, F1, Ctrl+Q and F8, and the main window's keys in the picture
// window.

#include <QCheckBox>
#include <QToolTip>

#include "codec/testing/noisy_carrier.h"
#include "commands/dialog_texts.h"
#include "tests/ui/window_fixture.h"
#include "ui/picture/picture_canvas.h"
#include "ui/picture/picture_window.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

class KeyboardTest : public WindowTest {
  protected:
    PictureWindow& OpenPictureWindow() {
        Action("mnuShowPicture")->trigger();
        auto* shown = window->findChild<PictureWindow*>();
        EXPECT_NE(shown, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        QApplication::setActiveWindow(shown);
        return *shown;
    }

    // Whether `widget` looks different with the focus than without it, for a keyboard
    // user (the style draws some focus frames only after a key moved the focus). The
    // text boxes' blinking cursor is stopped, so that only the focus can make the
    // difference.
    static bool ShowsFocus(QWidget* widget) {
        QApplication::setCursorFlashTime(0);
        widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage focused = widget->grab().toImage();
        widget->clearFocus();
        QApplication::processEvents();
        const QImage unfocused = widget->grab().toImage();
        return focused != unfocused;
    }
};

TEST_F(KeyboardTest, EveryFocusStopShowsThatItHasTheFocus) {
    window->ShowPicture(NoisyCarrier(120, 80, 1));
    for (QWidget* stop : {static_cast<QWidget*>(pictureView), static_cast<QWidget*>(keywordBox),
                          static_cast<QWidget*>(messageBox)}) {
        EXPECT_TRUE(ShowsFocus(stop)) << stop->objectName().toStdString();
    }
    PictureWindow& pictureWindow = OpenPictureWindow();
    for (QWidget* stop :
         {static_cast<QWidget*>(&pictureWindow.Canvas()),
          static_cast<QWidget*>(pictureWindow.findChild<QCheckBox*>(u"show changes"_s))}) {
        EXPECT_TRUE(ShowsFocus(stop)) << stop->objectName().toStdString();
    }
}

// Tab from the message box wraps to the picture view: what is typed there is not lost
// without a word, and Enter shows the picture, as a double-click does.
TEST_F(KeyboardTest, TypingOnThePictureViewSaysWhereTypingGoesAndEnterShowsThePicture) {
    window->ShowPicture(NoisyCarrier(120, 80, 1));
    messageBox->setFocus();
    QTest::keyClick(messageBox, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), pictureView);
    QToolTip::hideText();
    QTest::keyClicks(pictureView, u"twenty characters..."_s);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(u"Tab moves to the keyword box"_s));
    EXPECT_EQ(window->Host().Message(), u"");
    EXPECT_EQ(window->findChild<PictureWindow*>(), nullptr);

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        pictureView->setFocus();
        QTest::keyClick(pictureView, key);
        auto* shown = window->findChild<PictureWindow*>();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        shown->close();
    }
}

TEST_F(KeyboardTest, F1ShowsHowToUseAndCtrlQExitsBesideTheUnchangedMenus) {
    keywordBox->setFocus();
    QTest::keyClick(keywordBox, Qt::Key_F1);
    ASSERT_EQ(platform.documentViewer.shown.size(), 1u);
    EXPECT_TRUE(platform.documentViewer.shown[0].path.endsWith(u"HowToUse.txt"_s));
    // The menus show what they showed.
    EXPECT_EQ(Action("mnuHowToUse")->shortcut(), QKeySequence());
    EXPECT_EQ(Action("mnuExit")->shortcut(), QKeySequence());
    EXPECT_EQ(Action("mnuCancel")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));

    TypeMessage(u"kept"_s);
    QTest::keyClick(messageBox, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Host().Message(), u"kept");
}

TEST_F(KeyboardTest, F8MovesTheCursorToEachPlaceThatCannotBeHiddenInTurn) {
    TypeMessage(u"ab:cd\nx;y**"_s);
    keywordBox->setFocus();
    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        ASSERT_EQ(QApplication::focusWidget(), messageBox);
        visited.push_back(messageBox->textCursor().position());
    }
    // ":" at 2, ";" at 7 (after "ab:cd" and a line break), the last "**" at 9, then
    // the first again.
    EXPECT_EQ(visited, (std::vector<int>{2, 7, 9, 2}));

    // Nothing to go to: the cursor and the focus stay.
    messageBox->setPlainText(u"all fine"_s);
    QTextCursor cursor = messageBox->textCursor();
    cursor.setPosition(3);
    messageBox->setTextCursor(cursor);
    QTest::keyClick(messageBox, Qt::Key_F8);
    EXPECT_EQ(messageBox->textCursor().position(), 3);
}

TEST_F(KeyboardTest, TheMainWindowsShortcutsWorkInThePictureWindowWhichEscapeAndCtrlWClose) {
    window->ShowPicture(NoisyCarrier(60, 40, 1));
    PictureWindow& pictureWindow = OpenPictureWindow();
    PictureCanvas& canvas = pictureWindow.Canvas();
    canvas.setFocus();

    QTest::keyClick(&canvas, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kNoHiddenMessage)});
    platform.messageDialogs.shown.clear();
    window->Host().ReplaceMessage(u"from the picture window");
    QTest::keyClick(&canvas, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingComplete)});
    QTest::keyClick(&canvas, Qt::Key_F1);
    EXPECT_EQ(platform.documentViewer.shown.size(), 1u);
    // The picture window's own keys are still its own.
    QTest::keyClick(&canvas, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(canvas.Zoom(), 1);

    QTest::keyClick(&canvas, Qt::Key_Escape);
    EXPECT_FALSE(pictureWindow.isVisible());
    EXPECT_TRUE(window->isVisible());
    OpenPictureWindow();
    QTest::keyClick(&pictureWindow.Canvas(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(pictureWindow.isVisible());
    EXPECT_TRUE(window->isVisible());
    // In the main window Escape still chooses Cancel Current Operation, and Ctrl+W is
    // nothing.
    QTest::keyClick(messageBox, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(window->isVisible());
}

// While a command runs, Escape in the picture window cancels it, as in the main window;
// the picture window stays.
TEST_F(KeyboardTest, EscapeInThePictureWindowCancelsARunningEncode) {
    window->ShowPicture(CarrierImage(100, 100));
    PictureWindow& pictureWindow = OpenPictureWindow();
    window->Host().ReplaceMessage(u"a message long enough to be cancelled halfway");
    constexpr int kCancelAt = 4;
    platform.eventYield.beforeEvents = [&](int yield) {
        if (yield == kCancelAt) {
            QApplication::setActiveWindow(&pictureWindow);
            pictureWindow.Canvas().setFocus();
            QTest::keyClick(&pictureWindow.Canvas(), Qt::Key_Escape);
        }
    };
    Action("mnuEncode")->trigger();
    platform.eventYield.beforeEvents = nullptr;
    EXPECT_EQ(DialogTexts(), std::vector{QStringOf(texts::kEncodingCancelled)});
    EXPECT_TRUE(pictureWindow.isVisible());
}

}  // namespace
}  // namespace zarventa::test_support
