/*
 * Builds the File, Function and Help menus and keeps each item's action in WindowActions for the
 * window to connect. It also reads the finished bar back: MenuItems flattens every menu and
 * submenu into one list, and MenuShortcuts gathers those items' keys, for example for a shortcut
 * guard on the text boxes.
 */
#include "ui/window/window_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/translated_text.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

QMenu* AddMenu(QMenuBar& menuBar, const char* objectName, const QString& caption) {
    QMenu* menu = menuBar.addMenu(caption);
    // The object name lets a menu or item be looked up by name.
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

// With no shortcut given, the item carries no key. The WindowShortcut context keeps a given key
// working anywhere in the window.
QAction* AddItem(QMenu& menu, const char* objectName, const QString& caption,
                 const QKeySequence& shortcut = {}) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

void AppendItems(const QMenu& menu, QList<QAction*>& items) {
    for (QAction* action : menu.actions()) {
        // A submenu's own entry is not kept, only the items under it, at any depth. Separators are
        // dropped.
        if (const QMenu* submenu = action->menu(); submenu != nullptr) {
            AppendItems(*submenu, items);
        } else if (!action->isSeparator()) {
            items.append(action);
        }
    }
}

}  // namespace

QList<QAction*> MenuItems(const QMenuBar& menuBar) {
    QList<QAction*> items;
    for (const QAction* action : menuBar.actions()) {
        // Plain actions placed directly on the bar, with no menu, are left out.
        if (const QMenu* menu = action->menu(); menu != nullptr) {
            AppendItems(*menu, items);
        }
    }
    return items;
}

QList<QKeySequence> MenuShortcuts(const QMenuBar& menuBar) {
    QList<QKeySequence> shortcuts;
    for (const QAction* action : MenuItems(menuBar)) {
        // Every key of each item goes in, so Cancel adds both Ctrl+C and Escape. A key shared by
        // two items appears twice.
        shortcuts.append(action->shortcuts());
    }
    return shortcuts;
}

WindowActions AddWindowMenus(QMenuBar& menuBar) {
    WindowActions actions;

    QMenu* file = AddMenu(menuBar, "mnuFile", TrQ(u"&File"));
    actions.open = AddItem(*file, "mnuOpen", TrQ(u"&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    actions.save = AddItem(*file, "mnuSave", TrQ(u"&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    actions.saveAs = AddItem(*file, "mnuSaveAs", TrQ(u"Save &As"));
    actions.exit = AddItem(*file, "mnuExit", TrQ(u"E&xit"));

    QMenu* function = AddMenu(menuBar, "mnuFunction", TrQ(u"F&unction"));
    // setShortcuts below replaces this single key with the pair Ctrl+C, Escape. Ctrl+C then means
    // cancel, not copy, wherever a shortcut guard holds it back from a text box.
    actions.cancel = AddItem(*function, "mnuCancel", TrQ(u"&Cancel Current Operation"),
                             QKeySequence(Qt::CTRL | Qt::Key_C));
    // Escape too, as users expect of a running operation; the menu shows the first.
    actions.cancel->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::Key_Escape)});
    actions.decode = AddItem(*function, "mnuDecode", TrQ(u"&Decode Message"),
                             QKeySequence(Qt::CTRL | Qt::Key_D));
    actions.encode = AddItem(*function, "mnuEncode", TrQ(u"&Encode Message"),
                             QKeySequence(Qt::CTRL | Qt::Key_E));
    actions.loadMessage = AddItem(*function, "mnuMessage", TrQ(u"Load &Message"));
    actions.showPicture = AddItem(*function, "mnuShowPicture", TrQ(u"Show &Picture\u2026"),
                                  QKeySequence(Qt::CTRL | Qt::Key_P));
    actions.searchWithoutKeyword =
        AddItem(*function, "mnuSearchWithoutKeyword", TrQ(u"&Search Without Keyword\u2026"));
    actions.protect = AddItem(*function, "mnuProtect", TrQ(u"Protect Message With &Keyword"));
    // Starts unchecked; the item flips its checked state each time it is chosen.
    actions.protect->setCheckable(true);
    actions.protect->setChecked(false);

    QMenu* help = AddMenu(menuBar, "mnuHelp", TrQ(u"&Help"));
    actions.about = AddItem(*help, "mnuAbout", TrQ(u"&About"));
    actions.howToUse = AddItem(*help, "mnuHowToUse", TrQ(u"&How To Use"));
    actions.license = AddItem(*help, "mnuLicense", TrQ(u"&License"));

    return actions;
}

}  // namespace zarventa
