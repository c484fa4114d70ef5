/*
 * Runs the main window under the German catalogue and checks that its menus, labels, command
 * dialogs and the toolkit's own message box buttons come out in German. The fixture skips each
 * test when the catalogue language is not German, before any window is built. CaptionsOf turns a
 * list of actions into their texts, access-key markers included, so whole menus can be compared at
 * once.
 */
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/qt_message_dialogs.h"
#include "tests/ui/window_fixture.h"
#include "translation/translate.h"

namespace zarventa::test_support {
namespace {

using namespace Qt::StringLiterals;

class GermanWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        // This check comes before WindowTest::SetUp, so a skipped test never builds a window.
        if (CatalogueLanguage() != "de") {
            GTEST_SKIP() << "the locale de_DE.UTF-8 could not be made (see translation_locales)";
        }
        WindowTest::SetUp();
    }
};

QStringList CaptionsOf(const QList<QAction*>& actions) {
    QStringList captions;
    for (const QAction* action : actions) {
        captions << action->text();
    }
    return captions;
}

TEST_F(GermanWindowTest, TheMenusAndLabelsSpeakGerman) {
    const QList<QAction*> menus = window->menuBar()->actions();
    EXPECT_EQ(CaptionsOf(menus), (QStringList{u"&Datei"_s, u"F&unktion"_s, u"&Hilfe"_s}));
    EXPECT_EQ(CaptionsOf(menus[0]->menu()->actions()),
              (QStringList{u"Ö&ffnen"_s, u"&Speichern"_s, u"Speichern &unter"_s, u"&Beenden"_s}));
    EXPECT_EQ(Action("mnuCancel")->text(), u"Laufenden Vorgang &abbrechen");
    EXPECT_EQ(Action("mnuHowToUse")->text(), u"&Anleitung");
    EXPECT_EQ(Find<QLabel>("lblKey")->text(), u"Schlüssel:");
    EXPECT_EQ(messageLabel->text(), u"Nachricht:");
    // The caption is the program's name and version in every language.
    EXPECT_EQ(window->windowTitle(), u"Zarventa v1.60");
}

TEST_F(GermanWindowTest, EachMenuKeepsOneAccessKeyForEachItem) {
    for (const QAction* menu : window->menuBar()->actions()) {
        QSet<QChar> keys;
        for (const QAction* item : menu->menu()->actions()) {
            const QString text = item->text();
            // Every item must carry an access key; the letter after the first '&' is compared in
            // lower case, so "S" and "s" count as the same key.
            const qsizetype amp = text.indexOf(u'&');
            ASSERT_GE(amp, 0) << text.toStdString();
            const QChar key = text.at(amp + 1).toLower();
            EXPECT_FALSE(keys.contains(key)) << text.toStdString();
            keys.insert(key);
        }
    }
}

TEST_F(GermanWindowTest, CommandDialogsComeFromTheSharedCatalogue) {
    SetKeyword(u"abc"_s);
    Action("mnuDecode")->trigger();
    EXPECT_EQ(DialogTextsOf(platform),
              (std::vector<QString>{u"Schlüssel ist ungültig (falsche Länge)!"_s}));
}

TEST_F(GermanWindowTest, QtsOwnButtonsSpeakGerman) {
    QStringList buttons;
    // The zero-delay timer fires once the modal box's own event loop is running; it reads the
    // button texts without their '&' markers and rejects the box, which the call reports as
    // cancel.
    QTimer::singleShot(0, [&buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text().remove(u'&');
        }
        box->reject();
    });
    QtMessageDialogs dialogs;
    EXPECT_EQ(dialogs.AskAboutUnsavedChanges(window.get(), {u"?"_s, true}),
              UnsavedChangesAnswer::kCancel);
    // Sorting makes the check independent of the order in which the buttons are laid out.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{u"Abbrechen"_s, u"Speichern"_s, u"Verwerfen"_s}));
}

}  // namespace
}  // namespace zarventa::test_support
