#pragma once

// Shows a document in the desktop's own viewer, else in a plain-text editor, else in a
// read-only window of the program's own, so that the help can always be read.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <chrono>

#include "platform/document_viewer.h"

namespace zarventa {

class MessageDialogs;
class ProgramStarter;

// The plain-text editors of Linux desktops, tried in turn when the desktop's own way
// fails.
QStringList PlainTextEditors();

struct DocumentPrograms {
    // Started with the document's path as its one argument, and watched: a failed start,
    // or an exit other than 0 within `openerWatch`, means that it could not show it.
    QString opener = QStringLiteral("xdg-open");
    std::chrono::milliseconds openerWatch{5000};
    QStringList editors = PlainTextEditors();
};

class QtDocumentViewer final : public QObject, public DocumentViewer {
  public:
    // `editorStarter` starts the editors; `messageDialogs` says when the program's own
    // window cannot read the document either.
    QtDocumentViewer(ProgramStarter& editorStarter, MessageDialogs& messageDialogs,
                     DocumentPrograms programs = {});

    void Show(QWidget* parent, const QString& path) override;

  private:
    // After the opener failed: the first editor that starts, else the own window.
    void ShowWithoutOpener(QWidget* parent, const QString& path);
    void ShowInOwnWindow(QWidget* parent, const QString& path);

    ProgramStarter& editorStarter_;
    MessageDialogs& messageDialogs_;
    DocumentPrograms programs_;
    // The program's own windows, one for each document, while they are open.
    QHash<QString, QPointer<QWidget>> ownWindows_;
};

}  // namespace zarventa
