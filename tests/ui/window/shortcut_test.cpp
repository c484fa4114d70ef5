/*
 * Checks the main window's menus against one fixed table of object names, captions with access
 * keys, and shortcuts, then drives them from the keyboard. Menus() is that table: the first test
 * compares the bar, menus and items to it by position, and the shortcut test walks it from three
 * places that can hold the focus. Two tests check that Cancel only sets the cancel flag, even from
 * the text boxes, where Ctrl+C would otherwise copy. The last test opens menus with Alt and
 * chooses items by their access keys.
 */
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

#include "tests/ui/window_fixture.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// One expected item: the object name it is found by, its caption with & before the access key, and
// its shortcut, empty when there is none.
struct MenuItem {
    const char* objectName;
    const char16_t* caption;
    QKeySequence shortcut;
};

struct Menu {
    const char* objectName;
    const char16_t* caption;
    std::vector<MenuItem> items;
};

// Order matters, because menus and items are compared by position.
const std::vector<Menu>& Menus() {
    static const std::vector<Menu> menus = {
        {"mnuFile",
         u"&File",
         {{"mnuOpen", u"&Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
          {"mnuSave", u"&Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
          {"mnuSaveAs", u"Save &As", {}},
          {"mnuExit", u"E&xit", {}}}},
        {"mnuFunction",
         u"F&unction",
         {{"mnuCancel", u"&Cancel Current Operation", QKeySequence(Qt::CTRL | Qt::Key_C)},
          {"mnuDecode", u"&Decode Message", QKeySequence(Qt::CTRL | Qt::Key_D)},
          {"mnuEncode", u"&Encode Message", QKeySequence(Qt::CTRL | Qt::Key_E)},
          {"mnuMessage", u"Load &Message", {}},
          {"mnuShowPicture", u"Show &Picture\u2026", QKeySequence(Qt::CTRL | Qt::Key_P)},
          {"mnuSearchWithoutKeyword", u"&Search Without Keyword\u2026", {}},
          {"mnuProtect", u"Protect Message With &Keyword", {}}}},
        {"mnuHelp",
         u"&Help",
         {{"mnuAbout", u"&About", {}},
          {"mnuHowToUse", u"&How To Use", {}},
          {"mnuLicense", u"&License", {}}}},
    };
    return menus;
}

TEST_F(WindowTest, MenusCarryTheirCaptionsAccessKeysAndShortcutsInOrder) {
    const QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_EQ(bar.size(), 3);
    for (std::size_t m = 0; m < Menus().size(); ++m) {
        const Menu& expected = Menus()[m];
        // Menus are matched to the bar's actions by index; the size check above guarantees the bar
        // has three.
        const QMenu* menu = bar[static_cast<qsizetype>(m)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(expected.objectName));
        EXPECT_EQ(menu->title(), QString::fromUtf16(expected.caption));
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.items.size()))
            << expected.objectName;
        for (std::size_t i = 0; i < expected.items.size(); ++i) {
            const QAction* item = items[static_cast<qsizetype>(i)];
            const MenuItem& want = expected.items[i];
            EXPECT_EQ(item->objectName(), QString::fromLatin1(want.objectName));
            EXPECT_EQ(item->text(), QString::fromUtf16(want.caption));
            EXPECT_EQ(item->shortcut(), want.shortcut) << want.objectName;
            EXPECT_FALSE(item->isSeparator());
            // Only the item added last is checkable: protection is a switch.
            EXPECT_EQ(item->isCheckable(), std::string_view(want.objectName) == "mnuProtect");
            // Every item is enabled while no command runs.
            EXPECT_TRUE(item->isEnabled());
        }
    }
}

// Every shortcut chooses its item wherever the focus is, the text boxes included,
// which claim some of these keys for themselves (Ctrl+C, Ctrl+E, Ctrl+D).
TEST_F(WindowTest, EveryShortcutChoosesItsItemFromEveryControl) {
    // A small picture and some text give the commands something to act on when their shortcuts
    // fire.
    window->ShowPicture(CarrierImage(20, 15));
    QWidget* const focusPlaces[] = {keywordBox, messageBox, pictureView};
    TypeMessage(u"some text"_s);
    for (QWidget* focus : focusPlaces) {
        for (const Menu& menu : Menus()) {
            for (const MenuItem& item : menu.items) {
                // Items without a shortcut are skipped, which leaves six (Open, Save, Cancel,
                // Decode, Encode, Show Picture) and 18 key presses over the three focus places.
                if (item.shortcut.isEmpty()) {
                    continue;
                }
                // Show Picture… leaves its window in front: the main window again.
                QApplication::setActiveWindow(window.get());
                focus->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), focus);
                QSignalSpy triggered(Action(item.objectName), &QAction::triggered);
                // Each shortcut here is a single key combination, so only its first one is sent.
                const QKeyCombination key = item.shortcut[0];
                QTest::keyClick(focus, key.key(), key.keyboardModifiers());
                // Exactly one trigger: the focused box must neither swallow the key nor let it
                // fire twice.
                EXPECT_EQ(triggered.count(), 1)
                    << item.objectName << " from " << focus->objectName().toStdString();
            }
        }
    }
}

TEST_F(WindowTest, CtrlCInTheMessageBoxCancelsInsteadOfCopying) {
    TypeMessage(u"secret"_s);
    messageBox->selectAll();
    // A known clipboard text shows whether Ctrl+C copied the selection.
    QApplication::clipboard()->setText(u"left alone"_s);
    QTest::keyClick(messageBox, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(window->Host().State().cancelFlag, kFlagSet);
    EXPECT_EQ(QApplication::clipboard()->text(), u"left alone");

    keywordBox->setFocus();
    keywordBox->selectAll();
    // The flag is reset, so the second Ctrl+C, from the keyword box, has to set it again.
    window->Host().State().cancelFlag = kFlagClear;
    QTest::keyClick(keywordBox, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(window->Host().State().cancelFlag, kFlagSet);
    EXPECT_EQ(QApplication::clipboard()->text(), u"left alone");
}

TEST_F(WindowTest, CancelOnlySetsTheCancelFlag) {
    TypeMessage(u"abc"_s);
    // Outside a run, Cancel changes only cancelFlag: step, the verifying flag, the retry count and
    // the message stay, and no dialog appears.
    const OperationState before = window->Host().State();
    Action("mnuCancel")->trigger();
    const OperationState& after = window->Host().State();
    EXPECT_EQ(after.cancelFlag, kFlagSet);
    EXPECT_EQ(after.step, before.step);
    EXPECT_EQ(after.verifyingFlag, before.verifyingFlag);
    EXPECT_EQ(after.retryCount, before.retryCount);
    EXPECT_EQ(window->Host().Message(), u"abc");
    EXPECT_TRUE(platform.messageDialogs.shown.empty());
}

// The access keys open the menus from the keyboard: Alt+U, then E, is Encode Message.
TEST_F(WindowTest, AccessKeysOpenTheMenusAndChooseItems) {
    struct Path {
        Qt::Key menuKey;
        const char* menuName;
        Qt::Key itemKey;
        const char* itemName;
    };
    const Path paths[] = {
        {Qt::Key_F, "mnuFile", Qt::Key_A, "mnuSaveAs"},
        {Qt::Key_U, "mnuFunction", Qt::Key_M, "mnuMessage"},
        {Qt::Key_U, "mnuFunction", Qt::Key_C, "mnuCancel"},
        {Qt::Key_U, "mnuFunction", Qt::Key_P, "mnuShowPicture"},
        {Qt::Key_H, "mnuHelp", Qt::Key_H, "mnuHowToUse"},
        {Qt::Key_H, "mnuHelp", Qt::Key_L, "mnuLicense"},
        // Last: its dialog stays open over the window.
        {Qt::Key_U, "mnuFunction", Qt::Key_S, "mnuSearchWithoutKeyword"},
    };
    for (const Path& path : paths) {
        // The focus is put back in the keyword box each time, so Alt must reach the menu bar from
        // a text box.
        keywordBox->setFocus();
        QSignalSpy triggered(Action(path.itemName), &QAction::triggered);
        QTest::keyClick(window.get(), path.menuKey, Qt::AltModifier);
        // Alt plus the menu's access key opens that menu as the active popup, and its object name
        // must match.
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << path.menuName;
        EXPECT_EQ(popup->objectName(), QString::fromLatin1(path.menuName));
        QTest::keyClick(popup, path.itemKey);
        EXPECT_EQ(triggered.count(), 1) << path.itemName;
        // Choosing the item closes the popup, ready for the next path.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

}  // namespace
}  // namespace zarventa::test_support
