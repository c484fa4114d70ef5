#include "ui/window/file_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "files/message_file.h"
#include "files/picture_file.h"
#include "platform/file_dialogs.h"
#include "platform/message_dialogs.h"
#include "ui/window/file_command_window.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

FileDialogRequest DialogRequest(FileDialogRequest::Kind kind, const QString& title,
                                const QString& filter, const QString& initialDirectory) {
    FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filter = filter;
    request.initialDirectory = initialDirectory;
    return request;
}

QString QStringOf(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

FileCommands::FileCommands(FileCommandWindow& window, FileDialogs& fileDialogs,
                           MessageDialogs& messageDialogs, DialogFolder dialogFolder)
    : window_(window),
      fileDialogs_(fileDialogs),
      messageDialogs_(messageDialogs),
      dialogFolder_(std::move(dialogFolder)) {}

void FileCommands::Open() {
    if (window_.CommandRunning()) {
        return;
    }
    FileDialogRequest request = DialogRequest(FileDialogRequest::Kind::kOpen, u"Open Picture"_s,
                                              u"BMP|*.bmp"_s, dialogFolder_.Path());
    if (const QString others = OtherPicturesFilter(); !others.isEmpty()) {
        request.moreFilters << others;
    }
    const QString path = fileDialogs_.Choose(window_.DialogParent(), request);
    if (path.isEmpty()) {
        return;
    }
    dialogFolder_.Remember(path);
    OpenFile(path);
}

void FileCommands::OpenFile(const QString& chosen) {
    if (window_.CommandRunning()) {
        return;
    }
    const QString path = QFileInfo(chosen).absoluteFilePath();
    PictureLoadResult loaded = LoadPicture(path);
    if (!loaded.carrier) {
        ShowFailure(u"open"_s, path, loaded.error);
        return;
    }
    if (!window_.ShowPicture(std::move(*loaded.carrier))) {
        return;
    }
    // Save writes a bitmap without asking: it must not do so under the name of a
    // picture of another format, so then the next Save asks for a name.
    picturePath_ = loaded.isBitmap ? path : QString();
    openedNonBitmap_ = loaded.isBitmap ? QString() : path;
    pictureFile_ = path;
    window_.ReplaceMessage(u"");
}

void FileCommands::Save() {
    if (window_.CommandRunning()) {
        return;
    }
    QString target = picturePath_;
    if (target.isEmpty()) {
        FileDialogRequest request = DialogRequest(FileDialogRequest::Kind::kSave, u"Save Bitmap"_s,
                                                  u"Bitmap|*.bmp"_s, dialogFolder_.Path());
        if (!openedNonBitmap_.isEmpty()) {
            const QFileInfo opened(openedNonBitmap_);
            request.initialDirectory = opened.absolutePath();
            request.fileName = opened.completeBaseName() + u".bmp"_s;
        }
        const QString chosen = fileDialogs_.Choose(window_.DialogParent(), request);
        if (chosen.isEmpty()) {
            return;
        }
        dialogFolder_.Remember(chosen);
        target = SaveTargetFrom(chosen);
        if (target.isEmpty()) {
            return;
        }
    }
    const PictureSaveResult saved = SaveBitmap(window_.Carrier(), target);
    if (!saved.saved) {
        ShowFailure(u"save the picture as"_s, target, saved.error);
        return;
    }
    picturePath_ = target;
    openedNonBitmap_.clear();
    pictureFile_ = target;
    window_.PictureSaved();
}

void FileCommands::SaveAs() {
    if (window_.CommandRunning()) {
        return;
    }
    picturePath_.clear();
    Save();
}

void FileCommands::LoadMessage() {
    if (window_.CommandRunning()) {
        return;
    }
    const QString path = fileDialogs_.Choose(
        window_.DialogParent(), DialogRequest(FileDialogRequest::Kind::kOpen, u"Open Message"_s,
                                              u"Message|*.txt*"_s, dialogFolder_.Path()));
    if (path.isEmpty()) {
        return;
    }
    dialogFolder_.Remember(path);
    LoadMessageFile(path);
}

void FileCommands::LoadMessageFile(const QString& path) {
    if (window_.CommandRunning()) {
        return;
    }
    MessageFileResult read = ReadMessageFile(QFile::encodeName(path).toStdString());
    if (!read.text) {
        ShowFailure(u"load the message from"_s, path, QStringOf(read.error));
        return;
    }
    window_.ReplaceMessage(*read.text);
}

void FileCommands::OpenDropped(const QList<QUrl>& links) {
    if (window_.CommandRunning() || links.isEmpty()) {
        return;
    }
    if (links.size() > 1) {
        messageDialogs_.Show(
            window_.DialogParent(),
            {u"Zarventa opens one file at a time.  Drop a single picture or message file."_s,
             {},
             false});
        return;
    }
    const QUrl& link = links.front();
    if (!link.isLocalFile()) {
        messageDialogs_.Show(window_.DialogParent(),
                             {u"Zarventa opens only files on this computer, not \"%1\"."_s.arg(
                                  link.toDisplayString()),
                              {},
                              false});
        return;
    }
    const QString path = link.toLocalFile();
    if (QFileInfo(path).suffix().startsWith(u"txt"_s, Qt::CaseInsensitive)) {
        LoadMessageFile(path);
    } else {
        OpenFile(path);
    }
}

QString FileCommands::SaveTargetFrom(const QString& chosen) {
    const QFileInfo chosenFile(chosen);
    if (!chosenFile.suffix().isEmpty()) {
        // The dialog itself asked before replacing a file of the name it gave.
        return chosen;
    }
    QString target = chosen;
    if (!target.endsWith(u'.')) {
        target += u'.';
    }
    target += u"bmp"_s;
    const QFileInfo targetFile(target);
    if (targetFile.exists()) {
        const QString question = u"\"%1\" already exists.  Do you want to replace it?"_s.arg(
            QDir::toNativeSeparators(targetFile.fileName()));
        if (!messageDialogs_.Ask(window_.DialogParent(), {question, {}, false})) {
            return {};
        }
    }
    return target;
}

void FileCommands::ShowFailure(const QString& doing, const QString& path, const QString& reason) {
    const QString text =
        u"Zarventa cannot %1 \"%2\": %3."_s.arg(doing, QDir::toNativeSeparators(path), reason);
    messageDialogs_.Show(window_.DialogParent(), {text, {}, false});
}

}  // namespace zarventa
