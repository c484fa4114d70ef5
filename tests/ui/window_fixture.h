/*
 * Runs the real main window in a test, built from the services of a FakePlatform. SetUp shows the
 * window, waits until it is exposed and makes it active. It then looks up the widgets the tests
 * touch by object name. The helpers drive those widgets through QTest key and mouse events, much
 * as a user would, and read back what the fake recorded. The window is declared after the
 * platform, so it is destroyed before the platform whose services it was given.
 */
#pragma once

// A shown main window on the offscreen platform, with the platform doubles: dialogs
// are answered at once and recorded, and events run at every yield.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolTip>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt_text.h"
#include "platform/testing/fake_platform.h"
#include "ui/picture/picture_document.h"
#include "ui/picture/picture_view.h"
#include "ui/window/main_window.h"
#include "ui/window/window_command_host.h"

namespace zarventa::test_support {

// The text of each message dialog the fake has shown, in the order its `shown` list holds them.
inline std::vector<QString> DialogTextsOf(const FakePlatform& platform) {
    std::vector<QString> texts;
    for (const MessageDialogRequest& request : platform.messageDialogs.shown) {
        texts.push_back(request.text);
    }
    return texts;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<MainWindow>(platform.Services());
        window->show();
        // A failed assertion returns from SetUp before any lookup, so every widget pointer stays
        // null.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Key clicks go to the focused widget of the active window, so the window must be active
        // before the helpers type.
        QApplication::setActiveWindow(window.get());
        keywordBox = Find<QLineEdit>("txtKey");
        messageBox = Find<QPlainTextEdit>("rtbMsg");
        lengthCounter = Find<QLabel>("lblLn");
        pixelCounter = Find<QLabel>("lblLnP");
        messageLabel = Find<QLabel>("lblMsg");
        pictureView = Find<PictureView>("picSteg");
    }

    template <typename Widget>
    Widget* Find(const char* objectName) {
        // findChild searches all descendants, not only direct children.
        auto* found = window->findChild<Widget*>(QString::fromLatin1(objectName));
        // EXPECT rather than ASSERT: a missing widget fails the test and returns null, and the
        // failure message names the object.
        EXPECT_NE(found, nullptr) << objectName;
        return found;
    }

    QAction* Action(const char* objectName) { return Find<QAction>(objectName); }

    // Types into the message box as a user would; "\n" is the Enter key.
    void TypeMessage(const QString& text) {
        messageBox->setFocus();
        // One character at a time, so that a line break is sent as the Return key rather than
        // typed as text.
        for (const QChar c : text) {
            if (c == u'\n') {
                QTest::keyClick(messageBox, Qt::Key_Return);
            } else {
                QTest::keyClicks(messageBox, QString(c));
            }
        }
    }

    void SetKeyword(const QString& keyword) {
        // Selecting first makes the typed keyword replace the box's text instead of adding to it.
        keywordBox->selectAll();
        QTest::keyClicks(keywordBox, keyword);
    }

    void DoubleClickMessageLabel() {
        QTest::mouseDClick(messageLabel, Qt::LeftButton, Qt::NoModifier,
                           messageLabel->rect().center());
    }

    std::vector<QString> DialogTexts() const { return DialogTextsOf(platform); }

    // The tooltip that `widget` shows when the mouse rests at `point`.
    QString ShownToolTip(QWidget* widget, const QPoint& point) {
        // The event carries both the local point and its global position, as a real hover would.
        QHelpEvent event(QEvent::ToolTip, point, widget->mapToGlobal(point));
        QApplication::sendEvent(widget, &event);
        // Empty when the widget showed no tooltip for this point.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    FakePlatform platform;
    std::unique_ptr<MainWindow> window;
    QLineEdit* keywordBox = nullptr;
    QPlainTextEdit* messageBox = nullptr;
    QLabel* lengthCounter = nullptr;
    QLabel* pixelCounter = nullptr;
    QLabel* messageLabel = nullptr;
    PictureView* pictureView = nullptr;
};

}  // namespace zarventa::test_support
