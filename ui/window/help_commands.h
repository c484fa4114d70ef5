#pragma once

// The Help menu: the About box, and the two documents, found where the program lies
// (platform/help_documents.h) and handed to the document viewer (the desktop's viewer,
// an editor, or a window of the program's own).

#include <QString>
#include <QStringList>

class QWidget;

namespace zarventa {

class MessageDialogs;
class DocumentViewer;

inline constexpr char16_t kHowToUseDocument[] = u"HowToUse.txt";
inline constexpr char16_t kLicenseDocument[] = u"License.txt";

// The About box's text: the version statement, an empty line, the copyright.
QString AboutText();

class HelpCommands {
  public:
    HelpCommands(QWidget* parent, MessageDialogs& messageDialogs, DocumentViewer& documentViewer,
                 QStringList documentDirectories);

    void About();
    void HowToUse();
    void License();

  private:
    void OpenDocument(const QString& name);

    QWidget* parent_;
    MessageDialogs& messageDialogs_;
    DocumentViewer& documentViewer_;
    QStringList documentDirectories_;
};

}  // namespace zarventa
