#pragma once

// Writes into the message box what the user did not type, without taking the user's undo
// history away (setting a box's whole text clears it). While nothing runs, each such
// change is one edit that Ctrl+Z undoes. While a command runs, the box shows a document
// of the run's own, written as often as the command wants; when the run ends, the user's
// document comes back and takes the run's net change as one edit, or none when the text
// is as before (as after an Encode).

#include <QString>

class QPlainTextEdit;
class QTextDocument;

namespace zarventa {

class MessageBoxWriter {
  public:
    // Gives the box a document that the writer keeps (the box's own one would be deleted
    // by the box when the run's document is shown).
    explicit MessageBoxWriter(QPlainTextEdit& box);

    // Replaces the box's text.
    void Write(const QString& text);
    void BeginRun();
    void EndRun();

  private:
    QTextDocument* NewDocument();

    QPlainTextEdit& box_;
    QTextDocument* userDocument_;
    QTextDocument* runDocument_;
    bool running_ = false;
};

}  // namespace zarventa
