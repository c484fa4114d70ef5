#include "ui/window/window_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

QMenu* AddMenu(QMenuBar& menuBar, const char* objectName, const QString& caption) {
    QMenu* menu = menuBar.addMenu(caption);
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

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
        if (const QMenu* menu = action->menu(); menu != nullptr) {
            AppendItems(*menu, items);
        }
    }
    return items;
}

QList<QKeySequence> MenuShortcuts(const QMenuBar& menuBar) {
    QList<QKeySequence> shortcuts;
    for (const QAction* action : MenuItems(menuBar)) {
        shortcuts.append(action->shortcuts());
    }
    return shortcuts;
}

WindowActions AddWindowMenus(QMenuBar& menuBar) {
    WindowActions actions;

    QMenu* file = AddMenu(menuBar, "mnuFile", u"&File"_s);
    actions.open = AddItem(*file, "mnuOpen", u"&Open"_s, QKeySequence(Qt::CTRL | Qt::Key_O));
    actions.save = AddItem(*file, "mnuSave", u"&Save"_s, QKeySequence(Qt::CTRL | Qt::Key_S));
    actions.saveAs = AddItem(*file, "mnuSaveAs", u"Save &As"_s);
    actions.exit = AddItem(*file, "mnuExit", u"E&xit"_s);

    QMenu* function = AddMenu(menuBar, "mnuFunction", u"F&unction"_s);
    actions.cancel = AddItem(*function, "mnuCancel", u"&Cancel Current Operation"_s,
                             QKeySequence(Qt::CTRL | Qt::Key_C));
    // Escape too, as users expect of a running operation; the menu shows the first.
    actions.cancel->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::Key_Escape)});
    actions.decode =
        AddItem(*function, "mnuDecode", u"&Decode Message"_s, QKeySequence(Qt::CTRL | Qt::Key_D));
    actions.encode =
        AddItem(*function, "mnuEncode", u"&Encode Message"_s, QKeySequence(Qt::CTRL | Qt::Key_E));
    actions.loadMessage = AddItem(*function, "mnuMessage", u"Load &Message"_s);
    actions.showPicture = AddItem(*function, "mnuShowPicture", u"Show &Picture\u2026"_s,
                                  QKeySequence(Qt::CTRL | Qt::Key_P));
    actions.searchWithoutKeyword =
        AddItem(*function, "mnuSearchWithoutKeyword", u"&Search Without Keyword\u2026"_s);
    actions.protect = AddItem(*function, "mnuProtect", u"Protect Message With &Keyword"_s);
    actions.protect->setCheckable(true);
    actions.protect->setChecked(false);

    QMenu* help = AddMenu(menuBar, "mnuHelp", u"&Help"_s);
    actions.about = AddItem(*help, "mnuAbout", u"&About"_s);
    actions.howToUse = AddItem(*help, "mnuHowToUse", u"&How To Use"_s);
    actions.license = AddItem(*help, "mnuLicense", u"&License"_s);

    return actions;
}

}  // namespace zarventa
