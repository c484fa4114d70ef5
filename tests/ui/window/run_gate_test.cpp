// The gate's table: what a run refuses, for every menu item, every key outside the menus
// (the picture window's too), drops and the other entry points; and while no command
// runs, nothing is refused.

#include "ui/window/run_gate.h"

#include <QMenuBar>
#include <QSet>
#include <map>
#include <string>

#include "tests/ui/window_fixture.h"
#include "ui/window/window_menus.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

// Refused while a command runs: what would change the picture, the keyword or the
// message under the run, or start a second one.
const std::map<std::string, bool>& RefusedWhileRunning() {
    static const std::map<std::string, bool> refused = {
        {"mnuOpen", true},
        {"mnuSave", true},
        {"mnuSaveAs", true},
        {"mnuExit", false},
        {"mnuCancel", false},
        {"mnuDecode", true},
        {"mnuEncode", true},
        {"mnuMessage", true},
        {"mnuShowPicture", false},
        {"mnuSearchWithoutKeyword", true},
        {"mnuProtect", false},
        {"mnuAbout", false},
        {"mnuHowToUse", false},
        {"mnuLicense", false},
        {"keyHowToUse", false},
        {"keyExit", false},
        {"keyNextMark", false},
        {"keyEscapePicture", true},  // cancels instead of closing the picture window
        {"keyClosePicture", false},
        {"revert", true},
        {"drop", true},
        {"loadPicture", true},
        {"searchChoice", true},
        {"clearMessage", true},
        {"liveCheck", true},
    };
    return refused;
}

class RunGateTest : public WindowTest {
  protected:
    // Every menu item, and every key outside the menus of the main window and the picture
    // window, read from the windows themselves: an item added later is among them.
    QList<QAction*> ItemsAndKeys() {
        Action("mnuShowPicture")->trigger();
        QList<QAction*> found = MenuItems(*window->menuBar());
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QAction* action : top->findChildren<QAction*>()) {
                if (action->objectName().startsWith(u"key"_s)) {
                    found.append(action);
                }
            }
        }
        return found;
    }
};

TEST_F(RunGateTest, EveryMenuItemAndKeyHasItsRowInTheGatesTable) {
    const QList<QAction*> actions = ItemsAndKeys();
    QSet<QString> names;
    for (const QAction* action : actions) {
        names.insert(action->objectName());
        EXPECT_TRUE(GateEntryNamed(action->objectName()).has_value())
            << action->objectName().toStdString();
        EXPECT_TRUE(RefusedWhileRunning().contains(action->objectName().toStdString()))
            << action->objectName().toStdString();
    }
    EXPECT_TRUE(names.contains(u"keyEscapePicture"_s));
    EXPECT_TRUE(names.contains(u"keyNextMark"_s));
    // One row for each entry, and each row tested here.
    QSet<GateEntry> entries;
    for (const GateRow& row : GateTable()) {
        EXPECT_FALSE(entries.contains(row.entry)) << row.name;
        entries.insert(row.entry);
        EXPECT_TRUE(RefusedWhileRunning().contains(row.name)) << row.name;
    }
    EXPECT_EQ(GateTable().size(), RefusedWhileRunning().size());
}

TEST_F(RunGateTest, ARunRefusesWhatItsRowSaysAndNothingOutsideARun) {
    const QList<QAction*> actions = ItemsAndKeys();
    const auto check = [&](bool running) {
        for (const GateRow& row : GateTable()) {
            const bool expected = running && RefusedWhileRunning().at(row.name);
            EXPECT_EQ(window->Gate().Refuses(row.entry), expected)
                << row.name << (running ? " during a run" : " outside a run");
        }
        for (const QAction* action : actions) {
            const std::string name = action->objectName().toStdString();
            EXPECT_EQ(window->Gate().RefusesAction(*action),
                      running && RefusedWhileRunning().at(name))
                << name << (running ? " during a run" : " outside a run");
        }
        // An action that the table does not know is refused during a run.
        QAction unknown;
        unknown.setObjectName(u"mnuNotInTheTable"_s);
        EXPECT_EQ(window->Gate().RefusesAction(unknown), running);
    };
    check(false);
    TypeMessage(u"hello"_s);
    bool checkedDuringRun = false;
    platform.eventYield.beforeEvents = [&](int yield) {
        if (yield == 2) {
            checkedDuringRun = true;
            check(true);
        }
    };
    Action("mnuEncode")->trigger();
    ASSERT_TRUE(checkedDuringRun);
    check(false);
}

}  // namespace
}  // namespace zarventa::test_support
