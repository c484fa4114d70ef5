/*
 * Creates window-wide keys that no menu shows and wires each to a menu item or a callback.
 * AddWindowKeys returns their actions so that SharePictureWindowKeys can copy their keys, minus
 * Escape, onto the picture window, where Escape gets its own meaning.
 */
#include "ui/window/window_keys.h"

#include <QAction>
#include <QApplication>
#include <QWidget>
#include <utility>

#include "ui/window/window_menus.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

// The action is the window's child, so the window deletes it. Added to the window with
// WindowShortcut context, it fires whenever that window is active, whichever child has focus.
QAction* AddKey(QWidget& window, const char* objectName, const QKeySequence& key) {
    auto* action = new QAction(&window);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    return action;
}

}  // namespace

QList<QAction*> AddWindowKeys(QWidget& window, const WindowActions& actions,
                              std::function<bool()> nextMark) {
    // actions.howToUse and actions.exit must already be set, as AddWindowMenus sets them, since
    // each key forwards to that item's trigger.
    QAction* help = AddKey(window, "keyHowToUse", QKeySequence(Qt::Key_F1));
    QObject::connect(help, &QAction::triggered, actions.howToUse, &QAction::trigger);
    QAction* quit = AddKey(window, "keyExit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    QObject::connect(quit, &QAction::triggered, actions.exit, &QAction::trigger);
    QAction* next = AddKey(window, "keyNextMark", QKeySequence(Qt::Key_F8));
    // The window is the connection's context: once the window is destroyed, F8 no longer calls
    // nextMark.
    QObject::connect(next, &QAction::triggered, &window, [nextMark = std::move(nextMark)] {
        if (!nextMark()) {
            // Nothing to move to: say so rather than do nothing.
            QApplication::beep();
        }
    });
    return {help, quit, next};
}

void SharePictureWindowKeys(QWidget& pictureWindow, const QList<QAction*>& actions, QAction& cancel,
                            std::function<bool()> closeRefused) {
    const QString holderName = u"main window keys"_s;
    // The holder marks a window that already has its keys, so a second call adds nothing and no
    // key is bound twice.
    if (pictureWindow.findChild<QObject*>(holderName, Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    auto* holder = new QObject(&pictureWindow);
    holder->setObjectName(holderName);
    const QKeySequence escape(Qt::Key_Escape);
    for (QAction* action : actions) {
        QList<QKeySequence> keys = action->shortcuts();
        // Cancel's Ctrl+C and Escape become Ctrl+C alone; an action left with no key, such as one
        // with only Escape or none at all, gets no copy.
        keys.removeAll(escape);
        if (keys.isEmpty()) {
            continue;
        }
        // A stand-in, so that the main window's items keep their own shortcuts and
        // Escape can mean something else here.
        auto* standIn = new QAction(holder);
        standIn->setShortcuts(keys);
        standIn->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(standIn, &QAction::triggered, action, &QAction::trigger);
        pictureWindow.addAction(standIn);
    }
    auto* close = new QAction(holder);
    close->setObjectName(u"keyClosePicture"_s);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, &pictureWindow, &QWidget::close);
    pictureWindow.addAction(close);
    auto* escapeKey = new QAction(holder);
    escapeKey->setObjectName(u"keyEscapePicture"_s);
    escapeKey->setShortcut(escape);
    escapeKey->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(escapeKey, &QAction::triggered, &pictureWindow,
                     [&pictureWindow, &cancel, closeRefused = std::move(closeRefused)] {
                         if (closeRefused()) {
                             cancel.trigger();
                         } else {
                             pictureWindow.close();
                         }
                     });
    pictureWindow.addAction(escapeKey);
}

}  // namespace zarventa
