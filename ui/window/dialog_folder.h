#pragma once

// The folder in which the file dialogs of Open, Save, Save As and Load Message start:
// the one where the user last chose a file in any of them since the program started,
// and at first the user's Pictures folder, or home where there is none. (The program's
// own folder, for an installed program, is one where nothing can be saved.)

#include <QString>
#include <utility>

namespace zarventa {

// The user's Pictures folder when it exists, else the home folder.
QString FirstDialogFolder();

// The folder itself when it exists, else its nearest parent that does: a file dialog
// given a missing folder would start in its parent with the folder's name filled in as
// the file's.
QString NearestExistingFolder(const QString& folder);

class DialogFolder {
  public:
    explicit DialogFolder(QString first = FirstDialogFolder()) : path_(std::move(first)) {}

    // Where the next dialog starts: the folder, or its nearest parent once it is gone.
    QString Path() const { return NearestExistingFolder(path_); }
    // A file was chosen in a dialog: its folder is where the next dialog starts.
    void Remember(const QString& chosenFile);

  private:
    QString path_;
};

}  // namespace zarventa
