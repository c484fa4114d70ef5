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

}  // namespace zarventa
