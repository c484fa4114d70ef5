// Runs the window's tests in German: the language is chosen, the catalogue bound and
// Qt's own translations installed before the QApplication's first window, as the
// program does at start. The locale comes from the folder that translation_locales
// makes (LOCPATH), so the machine's locales need not include it.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/qt_translation.h"
#include "translation/translate.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::setenv("LOCPATH", ZARVENTA_TEST_LOCALES, 1);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    ::unsetenv("LANGUAGE");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    zarventa::StartTranslations(zarventa::CatalogueDirectory(ZARVENTA_PROGRAM_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    zarventa::InstallQtTranslations(application);
    return RUN_ALL_TESTS();
}
