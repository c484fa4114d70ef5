#pragma once

// Choosing a file to read or a name to write.

#include <QString>
#include <QStringList>

class QWidget;

namespace zarventa {

struct FileDialogRequest {
    enum class Kind { kOpen, kSave };
    Kind kind = Kind::kOpen;
    QString title;
    // One description and one pattern joined by "|", as in "BMP|*.bmp": listed first and
    // selected when the dialog opens.
    QString filter;
    // Further filters listed after it, each in the same form or already in Qt's
    // ("Pictures (*.bmp *.jpg)").
    QStringList moreFilters;
    QString initialDirectory;
    // A name filled in when the dialog opens; may be empty.
    QString fileName;
};

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // The chosen full path, or an empty text when the user cancelled or no dialog could
    // be shown.
    virtual QString Choose(QWidget* parent, const FileDialogRequest& request) = 0;
};

}  // namespace zarventa
