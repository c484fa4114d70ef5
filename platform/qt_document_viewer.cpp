#include "platform/qt_document_viewer.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>

#include "platform/message_dialogs.h"
#include "platform/program_starter.h"
#include "platform/text_document_window.h"
#include "platform/translated_text.h"

namespace zarventa {

using namespace Qt::StringLiterals;

QStringList PlainTextEditors() {
    return {u"gedit"_s, u"mousepad"_s, u"kate"_s, u"xed"_s, u"pluma"_s, u"gnome-text-editor"_s};
}

QtDocumentViewer::QtDocumentViewer(ProgramStarter& editorStarter, MessageDialogs& messageDialogs,
                                   DocumentPrograms programs)
    : editorStarter_(editorStarter),
      messageDialogs_(messageDialogs),
      programs_(std::move(programs)) {}

void QtDocumentViewer::Show(QWidget* parent, const QString& path) {
    // xdg-open exits 0 once a viewer has the document, and non-zero when nothing on this
    // desktop can show it; on some desktops it waits while the viewer is open. So its
    // exit is watched for a while, without blocking the window, and after that it counts
    // as showing the document.
    auto* opener = new QProcess(this);
    opener->setProgram(programs_.opener);
    // Arguments, never a shell line: the path reaches the program whole, whatever it holds.
    opener->setArguments({path});
    // No pipes to this program: a viewer started by the opener outlives it and must not
    // write into a pipe that closes when this program ends.
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());

    const QPointer<QWidget> owner(parent);
    auto watching = std::make_shared<bool>(true);
    const auto failed = [this, owner, path, watching] {
        if (*watching) {
            *watching = false;
            ShowWithoutOpener(owner.data(), path);
        }
    };
    connect(opener, &QProcess::errorOccurred, this, [opener, failed](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failed();
            opener->deleteLater();
        }
    });
    connect(opener, &QProcess::finished, this,
            [opener, failed, watching](int exitCode, QProcess::ExitStatus status) {
                if (exitCode != 0 || status != QProcess::NormalExit) {
                    failed();
                }
                *watching = false;
                opener->deleteLater();
            });
    QTimer::singleShot(programs_.openerWatch, opener, [watching] { *watching = false; });
    opener->start();
}

void QtDocumentViewer::ShowWithoutOpener(QWidget* parent, const QString& path) {
    for (const QString& editor : programs_.editors) {
        if (editorStarter_.Start(editor, {path})) {
            return;
        }
    }
    ShowInOwnWindow(parent, path);
}

void QtDocumentViewer::ShowInOwnWindow(QWidget* parent, const QString& path) {
    if (const QPointer<QWidget> open = ownWindows_.value(path); open) {
        open->raise();
        open->activateWindow();
        return;
    }
    const TextDocumentResult document = ReadTextDocument(path);
    if (!document.text) {
        const QString text = TrQ(u"Zarventa cannot show \"%1\": %2.").arg(path, document.error);
        messageDialogs_.Show(parent, {text, {}, false});
        return;
    }
    ownWindows_.insert(path,
                       OpenTextDocumentWindow(parent, QFileInfo(path).fileName(), *document.text));
}

}  // namespace zarventa
