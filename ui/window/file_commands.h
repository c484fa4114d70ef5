#pragma once

// Open, Save, Save As and Load Message: pictures and messages between files and the
// window. A cancelled dialog changes nothing and says nothing; a file that cannot be
// read or written gets a dialog that names it and says why, and changes nothing. While
// an Encode or Decode runs, the window's gate refuses each before it is called.

#include <QList>
#include <QString>
#include <QUrl>

#include "ui/window/dialog_folder.h"

namespace zarventa {

class FileCommandWindow;
class FileDialogs;
class MessageDialogs;
class SessionDocument;

class FileCommands {
  public:
    // The picture's file and where it came from are kept in `session`. The dialogs start
    // in `dialogFolder`, then where the user last chose a file.
    FileCommands(FileCommandWindow& window, SessionDocument& session, FileDialogs& fileDialogs,
                 MessageDialogs& messageDialogs, DialogFolder dialogFolder = DialogFolder());

    // Asks first whether to save unsaved changes of the picture (AskBeforeThrowingAway).
    void Open();
    // Open without its dialog: asks about unsaved changes, then opens the picture at
    // `path` (relative to the working directory when it is not absolute).
    void OpenFile(const QString& path);
    // True once the picture is written; false when the dialog was cancelled, the name
    // refused or the file could not be written.
    bool Save();
    void SaveAs();
    void LoadMessage();
    // Before the picture's unsaved changes are thrown away: asks whether to save them.
    // True when the caller may go on: nothing was unsaved, the user chose Discard, or
    // chose Save and the picture was saved. With `runGoesOn` (closing while a command
    // runs) only Discard and Cancel are offered.
    bool AskBeforeThrowingAway(bool runGoesOn = false);
    // Load Message after its dialog: loads the message file at `path`.
    void LoadMessageFile(const QString& path);
    // Files dropped on the window: one file whose extension begins with "txt" loads as
    // Load Message would, any other opens as Open would; several are refused with a
    // dialog, as are links to anything but a file.
    void OpenDropped(const QList<QUrl>& links);

    // The file that the picture was last opened from or saved to, and that Save writes
    // over; empty until then, and after opening a picture that is not a bitmap.
    const QString& PicturePath() const;
    // The file that the picture was last opened from or saved to, whatever its format;
    // empty until then.
    const QString& PictureFile() const;
    // Where the next file dialog starts.
    QString DialogStart() const { return dialogFolder_.Path(); }

  private:
    // Open after its dialog and the question.
    void LoadAndShow(const QString& chosen);
    // The target that Save's dialog offers: the opened picture's name with the extension
    // of PNG's for a PNG, else of a bitmap's, when that picture was not a bitmap.
    QString SuggestedSaveTarget() const;
    // The name that the save dialog gave, with ".bmp" added when it has no extension;
    // empty when that makes the name of an existing file that the user will not replace,
    // or when its format is refused (with a dialog that says why).
    QString SaveTargetFrom(const QString& chosen);
    // `sentence` (translated) names the file in %1 and says why in %2.
    void ShowFailure(const QString& sentence, const QString& path, const QString& reason);

    FileCommandWindow& window_;
    SessionDocument& session_;
    FileDialogs& fileDialogs_;
    MessageDialogs& messageDialogs_;
    DialogFolder dialogFolder_;
};

}  // namespace zarventa
