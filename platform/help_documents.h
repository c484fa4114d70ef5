#pragma once

// Where the program's own documents lie: beside the program, or in the data directory of
// its installation.

#include <QString>
#include <QStringList>

namespace zarventa {

// Where the documents are looked for, in order: beside the program, then the data
// directory of an installed program, found from the program's own directory (so that
// an installation moved to another prefix still finds it) and as it was configured.
QStringList HelpDocumentDirectories(const QString& programDirectory);

// The document `name` in the first of `directories` that holds it. When none does, the
// path in the first directory all the same: the viewer then says that it is missing.
QString HelpDocumentPath(const QString& name, const QStringList& directories);

// The document `name` in `language` ("HowToUse.de.txt" for "HowToUse.txt" and "de") where
// one of `directories` holds it, else `name` in English as HelpDocumentPath finds it.
QString TranslatedHelpDocumentPath(const QString& name, const QString& language,
                                   const QStringList& directories);

}  // namespace zarventa
