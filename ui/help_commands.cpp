/*
 * Builds the About text and finds the help documents. HelpDocumentDirectories gives the search
 * order, HelpDocumentPath picks the first directory that holds the file, and HelpCommands hands
 * that path to the document viewer or shows the About box.
 */
#include "ui/help_commands.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "commands/version.h"
#include "platform/document_viewer.h"
#include "platform/message_dialogs.h"
#include "ui/install_dirs.h"

namespace zarventa {

using namespace Qt::StringLiterals;

QString AboutText() {
    // Lines are broken with "\r\n"; %1 is the version and %2 the completion date, both taken as
    // Latin-1.
    return u"Zarventa, version %1, completed on %2.\r\n\r\n"
           u"Copyright (c) 2026 The Zarventa developers. MIT licence."_s.arg(
               QString::fromLatin1(kVersion), QString::fromLatin1(kCompletedOn));
}

QStringList HelpDocumentDirectories(const QString& programDirectory) {
    // The program's directory always comes first. The two installed directories follow only when
    // they differ from it and from each other after cleanPath.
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
        // isFile rejects a directory that happens to bear the document's name.
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    // With an empty list the bare name is returned, relative to the current directory.
    return directories.isEmpty() ? name : QDir(directories.front()).filePath(name);
}

HelpCommands::HelpCommands(QWidget* parent, MessageDialogs& messageDialogs,
                           DocumentViewer& documentViewer, QStringList documentDirectories)
    : parent_(parent),
      messageDialogs_(messageDialogs),
      documentViewer_(documentViewer),
      documentDirectories_(std::move(documentDirectories)) {}

void HelpCommands::About() {
    messageDialogs_.Show(parent_, {AboutText(), u"About Zarventa"_s, true});
}

void HelpCommands::HowToUse() {
    OpenDocument(QString::fromUtf16(kHowToUseDocument));
}

void HelpCommands::License() {
    OpenDocument(QString::fromUtf16(kLicenseDocument));
}

void HelpCommands::OpenDocument(const QString& name) {
    // The path is resolved again on each call, so a document installed after start-up is still
    // found.
    documentViewer_.Show(parent_, HelpDocumentPath(name, documentDirectories_));
}

}  // namespace zarventa
