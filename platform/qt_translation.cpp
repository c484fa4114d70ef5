/*
 * Installs Qt's bundled qtbase translation for the catalogue's language on the application.
 */
#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "translation/translate.h"

namespace zarventa {

void InstallQtTranslations(QCoreApplication& application) {
    const std::string language = CatalogueLanguage();
    if (language.empty()) {
        return;
    }
    // Because it is parented to the application, an installed translator lives as long as the
    // application does.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        // A translator that could not load is freed at once.
        delete translator;
    }
}

}  // namespace zarventa
