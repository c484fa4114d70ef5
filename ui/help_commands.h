#pragma once

// The Help menu: the About box, and the two documents handed to the document viewer
// (the desktop's viewer, an editor, or a window of the program's own).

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

// Where the documents are looked for, in order: beside the program, then the data
// directory of an installed program, found from the program's own directory (so that
// an installation moved to another prefix still finds it) and as it was configured.
QStringList HelpDocumentDirectories(const QString& programDirectory);

// The document `name` in the first of `directories` that holds it. When none does, the
// path in the first directory all the same: the viewer then says that it is missing.
QString HelpDocumentPath(const QString& name, const QStringList& directories);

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
