#include "ui/window/help_commands.h"

#include <utility>

#include "commands/version.h"
#include "platform/document_viewer.h"
#include "platform/help_documents.h"
#include "platform/message_dialogs.h"

namespace zarventa {

using namespace Qt::StringLiterals;

QString AboutText() {
    return u"Zarventa, version %1, completed on %2.\r\n\r\n"
           u"Copyright (c) 2026 The Zarventa developers. MIT licence."_s.arg(
               QString::fromLatin1(kVersion), QString::fromLatin1(kCompletedOn));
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
    documentViewer_.Show(parent_, HelpDocumentPath(name, documentDirectories_));
}

}  // namespace zarventa
