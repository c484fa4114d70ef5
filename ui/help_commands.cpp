#include "ui/help_commands.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "platform/message_dialogs.h"
#include "platform/program_starter.h"
#include "ui/install_dirs.h"

namespace zarventa {

using namespace Qt::StringLiterals;

QString AboutText() {
    return u"Zarventa, version 1.60, completed on 12/17/2026.\r\n\r\n"
           u"Copyright (c) 2026 The Zarventa developers. MIT licence."_s;
}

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

QStringList DocumentOpeners() {
    return {u"xdg-open"_s, u"gedit"_s, u"mousepad"_s,         u"kate"_s,
            u"xed"_s,      u"pluma"_s, u"gnome-text-editor"_s};
}

HelpCommands::HelpCommands(QWidget* parent, MessageDialogs& messageDialogs,
                           ProgramStarter& programStarter, QStringList documentDirectories)
    : parent_(parent),
      messageDialogs_(messageDialogs),
      programStarter_(programStarter),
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
    const QString path = HelpDocumentPath(name, documentDirectories_);
    // Arguments, never a shell line: the path reaches the editor whole, whatever it holds.
    for (const QString& opener : DocumentOpeners()) {
        if (programStarter_.Start(opener, {path})) {
            return;
        }
    }
    const QString text =
        u"Zarventa cannot open %1: no text editor could be started.  The document is at \"%2\"."_s
            .arg(name, QDir::toNativeSeparators(path));
    messageDialogs_.Show(parent_, {text, {}, false});
}

}  // namespace zarventa
