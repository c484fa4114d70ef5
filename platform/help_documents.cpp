/*
 * Builds the ordered list of directories where help documents are looked for, and picks the first
 * directory that holds a given document, preferring a copy named for the user's language.
 * HelpDocumentDirectories feeds both lookups, and TranslatedHelpDocumentPath falls back to
 * HelpDocumentPath.
 */
#include "platform/help_documents.h"

#include <QDir>
#include <QFileInfo>

#include "platform/install_dirs.h"

namespace zarventa {

QStringList HelpDocumentDirectories(const QString& programDirectory) {
    QStringList directories{QDir::cleanPath(programDirectory)};
    for (const QString& installed :
         {QDir::cleanPath(QDir(programDirectory).filePath(QString::fromUtf8(kDataDirFromBinDir))),
          QDir::cleanPath(QString::fromUtf8(kInstalledDataDir))}) {
        // Cleaned paths compare equal, so a data directory that is the program's own directory, or
        // two install paths that are the same, appear only once.
        if (!directories.contains(installed)) {
            directories << installed;
        }
    }
    return directories;
}

QString HelpDocumentPath(const QString& name, const QStringList& directories) {
    for (const QString& directory : directories) {
        QString path = QDir(directory).filePath(name);
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return directories.isEmpty() ? name : QDir(directories.front()).filePath(name);
}

QString TranslatedHelpDocumentPath(const QString& name, const QString& language,
                                   const QStringList& directories) {
    if (!language.isEmpty()) {
        const QFileInfo english(name);
        // Only the last suffix is split off: "notes.v2.txt" with "fr" gives "notes.v2.fr.txt".
        const QString translated =
            english.completeBaseName() + u'.' + language + u'.' + english.suffix();
        for (const QString& directory : directories) {
            QString path = QDir(directory).filePath(translated);
            if (QFileInfo(path).isFile()) {
                return path;
            }
        }
    }
    return HelpDocumentPath(name, directories);
}

}  // namespace zarventa
