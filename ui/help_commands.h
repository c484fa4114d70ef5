#pragma once

// The Help menu: the About box, and the two documents opened in the desktop's text
// editor.

#include <QString>
#include <QStringList>

class QWidget;

namespace zarventa {

class MessageDialogs;
class ProgramStarter;

inline constexpr char16_t kHowToUseDocument[] = u"HowToUse.txt";
inline constexpr char16_t kLicenseDocument[] = u"License.txt";

// The About box's text: the version statement, an empty line, the copyright.
QString AboutText();

// Where the documents are looked for, in order: beside the program, then the data
// directory of an installed program, found from the program's own directory (so that
// an installation moved to another prefix still finds it) and as it was configured.
QStringList HelpDocumentDirectories(const QString& programDirectory);

// The document `name` in the first of `directories` that holds it. When none does, the
// path in the first directory all the same: the editor then says that it is missing.
QString HelpDocumentPath(const QString& name, const QStringList& directories);

// The programs tried in turn to open a document, each with the document's path as its
// one argument: the desktop's own way first, then plain-text editors of Linux desktops.
QStringList DocumentOpeners();

class HelpCommands {
  public:
    HelpCommands(QWidget* parent, MessageDialogs& messageDialogs, ProgramStarter& programStarter,
                 QStringList documentDirectories);

    void About();
    void HowToUse();
    void License();

  private:
    void OpenDocument(const QString& name);

    QWidget* parent_;
    MessageDialogs& messageDialogs_;
    ProgramStarter& programStarter_;
    QStringList documentDirectories_;
};

}  // namespace zarventa
