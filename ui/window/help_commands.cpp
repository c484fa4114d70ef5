/*
 * Carries out the Help menu. About shows a message dialog built from the version constants. How To
 * Use and License each find a document path among the directories given at construction and hand
 * it to the document viewer. How To Use picks the guide for the catalogue language, while License
 * goes through OpenDocument's plain lookup.
 */
#include "ui/window/help_commands.h"

#include <utility>

#include "commands/version.h"
#include "platform/document_viewer.h"
#include "platform/help_documents.h"
#include "platform/message_dialogs.h"
#include "platform/translated_text.h"

namespace zarventa {

using namespace Qt::StringLiterals;

QString AboutText() {
    return TrQ(u"Zarventa, version %1, completed on %2.")
               .arg(QString::fromLatin1(kVersion), QString::fromLatin1(kCompletedOn)) +
           u"\r\n\r\n"_s + TrQ(u"Copyright (c) 2026 The Zarventa developers. MIT licence.");
}

HelpCommands::HelpCommands(QWidget* parent, MessageDialogs& messageDialogs,
                           DocumentViewer& documentViewer, QStringList documentDirectories)
    : parent_(parent),
      messageDialogs_(messageDialogs),
      documentViewer_(documentViewer),
      documentDirectories_(std::move(documentDirectories)) {}

void HelpCommands::About() {
    messageDialogs_.Show(parent_, {AboutText(), TrQ(u"About Zarventa"), true});
}

void HelpCommands::HowToUse() {
    // The guide in the language of the window's texts, where there is one.
    documentViewer_.Show(parent_,
                         TranslatedHelpDocumentPath(QString::fromUtf16(kHowToUseDocument),
                                                    QString::fromStdString(CatalogueLanguage()),
                                                    documentDirectories_));
}

void HelpCommands::License() {
    OpenDocument(QString::fromUtf16(kLicenseDocument));
}

// The name is looked up in documentDirectories_ as they were given at construction.
void HelpCommands::OpenDocument(const QString& name) {
    documentViewer_.Show(parent_, HelpDocumentPath(name, documentDirectories_));
}

}  // namespace zarventa
