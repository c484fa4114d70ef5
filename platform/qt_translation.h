#pragma once

class QCoreApplication;

namespace zarventa {

// Qt's own texts (the standard buttons, the file dialogs) in the language of Zarventa's
// catalogue, from Qt's translations (qtbase_<language>.qm); nothing when English is shown
// or Qt has no translation for the language.
void InstallQtTranslations(QCoreApplication& application);

}  // namespace zarventa
