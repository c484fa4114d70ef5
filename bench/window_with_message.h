#pragma once

// A shown main window on the fake platform holding a message, the caret in the middle of
// the message box: where the benchmarks of typing and of long messages start.

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <memory>
#include <string>

#include "platform/testing/fake_platform.h"
#include "ui/window/main_window.h"
#include "ui/window/window_command_host.h"
#include "ui/window/window_menus.h"

namespace zarventa {

class WindowWithMessage {
  public:
    explicit WindowWithMessage(const std::u16string& message)
        : window_(std::make_unique<MainWindow>(platform_.Services())) {
        window_->show();
        QApplication::processEvents();
        window_->Host().ReplaceMessage(message);
        box_ = window_->findChild<QPlainTextEdit*>(QStringLiteral("rtbMsg"));
        box_->setFocus();
        QTextCursor middle(box_->document());
        middle.setPosition(box_->document()->characterCount() / 2);
        box_->setTextCursor(middle);
        QApplication::processEvents();
    }

    MainWindow& Get() { return *window_; }
    QPlainTextEdit& Box() { return *box_; }

    // Closes the window as Exit does and deletes it.
    void Exit() {
        window_->Actions().exit->trigger();
        QApplication::processEvents();
        window_.reset();
    }

  private:
    test_support::FakePlatform platform_;
    std::unique_ptr<MainWindow> window_;
    QPlainTextEdit* box_ = nullptr;
};

}  // namespace zarventa
