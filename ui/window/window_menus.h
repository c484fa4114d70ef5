#pragma once

// The window's three menus with their items, access keys and shortcuts.

#include <QKeySequence>
#include <QList>

class QAction;
class QMenuBar;

namespace zarventa {

struct WindowActions {
    QAction* open = nullptr;
    QAction* save = nullptr;
    QAction* saveAs = nullptr;
    QAction* exit = nullptr;
    QAction* cancel = nullptr;
    QAction* decode = nullptr;
    QAction* encode = nullptr;
    QAction* loadMessage = nullptr;
    // Function > Show Picture…: opens the picture window.
    QAction* showPicture = nullptr;
    // Last in the Function menu: finds hidden messages without their keyword.
    QAction* searchWithoutKeyword = nullptr;
    // Last in the Function menu, checkable, off at start: Encode seals the message with
    // the keyword.
    QAction* protect = nullptr;
    QAction* about = nullptr;
    QAction* howToUse = nullptr;
    QAction* license = nullptr;
};

// Adds the File, Function and Help menus to `menuBar`.
WindowActions AddWindowMenus(QMenuBar& menuBar);

// Every item of `menuBar`'s menus and their submenus, in menu order, read from the menus
// themselves: an item added to a menu is among them.
QList<QAction*> MenuItems(const QMenuBar& menuBar);
// Every shortcut that those items carry, the second ones included.
QList<QKeySequence> MenuShortcuts(const QMenuBar& menuBar);

}  // namespace zarventa
