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
    QAction* about = nullptr;
    QAction* howToUse = nullptr;
    QAction* license = nullptr;

    // Every item, in menu order.
    QList<QAction*> All() const;
    // Every shortcut that the items carry, the second ones included.
    QList<QKeySequence> Shortcuts() const;
};

// Adds the File, Function and Help menus to `menuBar`.
WindowActions AddWindowMenus(QMenuBar& menuBar);

}  // namespace zarventa
