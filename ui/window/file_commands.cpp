/*
 * Carries out Open, Save, Save As, Load Message and dropped files. Each asks through the file or
 * message dialogs, reads or writes through the file functions, then records the outcome in the
 * session document and shows it through the window. Open and OpenFile first run
 * AskBeforeThrowingAway, which may itself run Save. The session's save target decides whether Save
 * asks for a name. Every chosen path updates the dialog folder, and each failure ends in a single
 * message dialog from ShowFailure.
 */
#include "ui/window/file_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "files/picture_file.h"
#include "files/picture_formats.h"
#include "files/qt_file_name.h"
#include "files/qt_message_file.h"
#include "files/save_by_format.h"
#include "platform/file_dialogs.h"
#include "platform/message_dialogs.h"
#include "platform/translated_text.h"
#include "ui/document/session_document.h"
#include "ui/picture/picture_document.h"
#include "ui/window/file_command_window.h"

namespace zarventa {
namespace {

using namespace Qt::StringLiterals;

// Fills only these four fields; callers add more filters or a file name afterwards.
FileDialogRequest DialogRequest(FileDialogRequest::Kind kind, const QString& title,
                                const QString& filter, const QString& initialDirectory) {
    FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filter = filter;
    request.initialDirectory = initialDirectory;
    return request;
}

// Listed after the filters of the known kinds, for a file whose name says nothing.
QString AllFiles() {
    return TrQ(u"All files (*)");
}

// The link's file by the bytes of its name: QUrl::toLocalFile decodes a name that is not
// UTF-8 with U+FFFD in place of its odd bytes, which names another file.
QString LocalFileOf(const QUrl& link) {
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(link.path(QUrl::FullyEncoded).toLatin1());
    // A fully encoded path is plain ASCII, so toLatin1 loses no byte before the percent-decoding.
    return FileNameQString(bytes.toStdString());
}

}  // namespace

FileCommands::FileCommands(FileCommandWindow& window, SessionDocument& session,
                           FileDialogs& fileDialogs, MessageDialogs& messageDialogs,
                           DialogFolder dialogFolder)
    : window_(window),
      session_(session),
      fileDialogs_(fileDialogs),
      messageDialogs_(messageDialogs),
      dialogFolder_(std::move(dialogFolder)) {}

// Empty when the next Save must ask for a name.
const QString& FileCommands::PicturePath() const {
    return session_.Origin().saveTarget;
}

const QString& FileCommands::PictureFile() const {
    return session_.Origin().file;
}

// Stops before the dialog when the user cancels at the unsaved-changes question, or when a Save
// started from that question fails.
void FileCommands::Open() {
    if (!AskBeforeThrowingAway()) {
        return;
    }
    FileDialogRequest request =
        DialogRequest(FileDialogRequest::Kind::kOpen, TrQ(u"Open Picture"),
                      TrQ(WrittenFormat(SavedFormat::kBitmap).openFilter), dialogFolder_.Path());
    // The bitmap filter comes first, then the other picture kinds when there are any, then all
    // files.
    if (const QString others = OtherPicturesFilter(); !others.isEmpty()) {
        request.moreFilters << others;
    }
    request.moreFilters << AllFiles();
    const QString path = fileDialogs_.Choose(window_.DialogParent(), request);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) {
        return;
    }
    // Remembered before loading, so a file that fails to open still sets where the next dialog
    // starts.
    dialogFolder_.Remember(path);
    LoadAndShow(path);
}

// Not from a dialog, so the dialog folder is left as it was.
void FileCommands::OpenFile(const QString& chosen) {
    if (!AskBeforeThrowingAway()) {
        return;
    }
    LoadAndShow(chosen);
}

void FileCommands::LoadAndShow(const QString& chosen) {
    // Made absolute so that the session and any failure message hold the full path.
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // A FIFO or a device may never end: the window opens regular files only.
    FileResult<LoadedPicture> loaded = LoadPicture(path, FileKinds::kRegularOnly);
    if (!loaded) {
        ShowFailure(TrQ(u"Zarventa cannot open \"%1\": %2."), path,
                    QString::fromStdString(loaded.error));
        return;
    }
    // These are read before the carrier is moved out of the loaded value.
    const bool isBitmap = loaded.value->isBitmap;
    const std::string drops = SavingDropsText(loaded.value->losses);
    // While a command runs the window refuses, and then the session and the message are left
    // unchanged.
    if (!window_.ShowPicture(std::move(loaded.value->carrier))) {
        return;
    }
    // Save writes a bitmap without asking: it must not do so under the name of a
    // picture of another format, so then the next Save asks for a name. A PNG is saved as
    // PNG again, which keeps every pixel; a photo's name is not offered, so that its file
    // is not replaced.
    const std::string_view suffix =
        SavedExtension(loaded.value->isPng ? SavedFormat::kPng : SavedFormat::kBitmap);
    // The session records the file, whether it was a bitmap, the suffix that Save's dialog offers,
    // and the text of what saving will drop.
    session_.OpenedFrom(path, isBitmap,
                        QString::fromLatin1(suffix.data(), static_cast<qsizetype>(suffix.size())),
                        QString::fromStdString(drops));
    // The previous message is cleared for the new picture.
    window_.ReplaceMessage(u"");
}

// Returns true only when the picture was written. A cancelled dialog, a refused name or a failed
// write returns false, and AskBeforeThrowingAway passes that on to stop an Open.
bool FileCommands::Save() {
    QString target = session_.Origin().saveTarget;
    if (target.isEmpty()) {
        FileDialogRequest request = DialogRequest(
            FileDialogRequest::Kind::kSave, TrQ(u"Save Bitmap"),
            TrQ(WrittenFormat(SavedFormat::kBitmap).saveFilter), dialogFolder_.Path());
        // The name decides the format: every format written keeps every pixel.
        for (const PictureFormat& format : PictureFormats()) {
            // Only formats that can be written are added, and the bitmap's filter is already
            // first.
            if (format.writer && *format.writer != SavedFormat::kBitmap) {
                request.moreFilters << TrQ(format.saveFilter);
            }
        }
        // After a picture of another format was opened, the dialog starts beside that file with
        // its base name. completeBaseName drops only the last suffix, so "trip.2.jpg" is offered
        // as "trip.2" plus the offered suffix.
        if (const QString openedNonBitmap = session_.Origin().OpenedNonBitmap();
            !openedNonBitmap.isEmpty()) {
            const QFileInfo opened(openedNonBitmap);
            request.initialDirectory = NearestExistingFolder(opened.absolutePath());
            request.fileName = opened.completeBaseName() + u'.' + session_.Origin().offeredSuffix;
        }
        const QString chosen = fileDialogs_.Choose(window_.DialogParent(), request);
        if (chosen.isEmpty()) {
            return false;
        }
        dialogFolder_.Remember(chosen);
        // May ask about replacing a file, or show why the name is refused; an empty result ends
        // Save with nothing written.
        target = SaveTargetFrom(chosen);
        if (target.isEmpty()) {
            return false;
        }
    }
    if (HasReplacementCharacter(target)) {
        // How the dialog shows a name that is not UTF-8: the file would get another name.
        ShowFailure(
            TrQ(u"Zarventa cannot save the picture as \"%1\": %2."), target,
            TrQ(u"the name holds the character \uFFFD, which stands for bytes that are not "
                "UTF-8 text, so the file would get another name; choose a name without it"));
        return false;
    }
    // The session takes the target only after the write has succeeded.
    const FileOutcome saved = SavePicture(session_.Picture().Carrier(), target);
    if (!saved) {
        ShowFailure(TrQ(u"Zarventa cannot save the picture as \"%1\": %2."), target,
                    QString::fromStdString(saved.error));
        return false;
    }
    // From here on the next Save writes to this target without asking.
    session_.SavedTo(target);
    // Said once for each picture opened, at its first save.
    if (const QString drops = session_.TakeSavingDrops(); !drops.isEmpty()) {
        const QString text = TrQ(u"Zarventa saved \"%1\": %2.").arg(DisplayFileName(target), drops);
        messageDialogs_.Show(window_.DialogParent(), {text, {}, false});
    }
    return true;
}

// Clearing the target makes Save ask for a name; when that dialog is cancelled the target stays
// cleared.
void FileCommands::SaveAs() {
    session_.ForgetSaveTarget();
    Save();
}

// Tells whether the caller may throw the picture away, and returns true at once when there is
// nothing unsaved. While a run goes on, the request's flag is false, and a kSave answer still
// returns false without saving.
bool FileCommands::AskBeforeThrowingAway(bool runGoesOn) {
    if (!session_.Picture().HasChanges()) {
        return true;
    }
    const QString text =
        runGoesOn ? TrQ(u"The picture has changes that have not been saved, and a command is still "
                        "running.  Discard the changes?")
                  : TrQ(u"The picture has changes that have not been saved.  Do you want to save "
                        "them?");
    switch (messageDialogs_.AskAboutUnsavedChanges(window_.DialogParent(), {text, !runGoesOn})) {
        case UnsavedChangesAnswer::kSave:
            return !runGoesOn && Save();
        case UnsavedChangesAnswer::kDiscard:
            return true;
        case UnsavedChangesAnswer::kCancel:
            return false;
    }
    // Any value outside the three answers is treated as Cancel.
    return false;
}

void FileCommands::LoadMessage() {
    FileDialogRequest request = DialogRequest(FileDialogRequest::Kind::kOpen, TrQ(u"Open Message"),
                                              TrQ(u"Message|*.txt*"), dialogFolder_.Path());
    request.moreFilters << AllFiles();
    const QString path = fileDialogs_.Choose(window_.DialogParent(), request);
    if (path.isEmpty()) {
        return;
    }
    dialogFolder_.Remember(path);
    LoadMessageFile(path);
}

void FileCommands::LoadMessageFile(const QString& path) {
    // Only regular files are read; on a failure the current message is kept.
    const FileResult<std::u16string> read = ReadMessageFile(path, FileKinds::kRegularOnly);
    if (!read) {
        ShowFailure(TrQ(u"Zarventa cannot load the message from \"%1\": %2."), path,
                    QString::fromStdString(read.error));
        return;
    }
    window_.ReplaceMessage(*read.value);
}

// Opens a single local file only. Its suffix picks the command: a message file is loaded, and any
// other file is opened as a picture after the unsaved-changes question.
void FileCommands::OpenDropped(const QList<QUrl>& links) {
    if (links.isEmpty()) {
        return;
    }
    if (links.size() > 1) {
        messageDialogs_.Show(
            window_.DialogParent(),
            {TrQ(u"Zarventa opens one file at a time.  Drop a single picture or message file."),
             {},
             false});
        return;
    }
    const QUrl& link = links.front();
    if (!link.isLocalFile()) {
        messageDialogs_.Show(window_.DialogParent(),
                             {TrQ(u"Zarventa opens only files on this computer, not \"%1\".")
                                  .arg(link.toDisplayString()),
                              {},
                              false});
        return;
    }
    const QString path = LocalFileOf(link);
    // "notes.TXT" loads a message, while "notes.text" is opened as a picture.
    if (QFileInfo(path).suffix().startsWith(u"txt"_s, Qt::CaseInsensitive)) {
        LoadMessageFile(path);
    } else {
        OpenFile(path);
    }
}

// Turns the dialog's name into a save target, or an empty string when the name is refused. A name
// with a suffix must name a written format. A name without one gets the bitmap extension, and
// because the dialog never saw that name, replacing an existing file is asked about here.
QString FileCommands::SaveTargetFrom(const QString& chosen) {
    const QFileInfo chosenFile(chosen);
    if (!chosenFile.suffix().isEmpty()) {
        if (const FileResult<SavedFormat> format = OutputFormatForName(chosen); !format) {
            ShowFailure(TrQ(u"Zarventa cannot save the picture as \"%1\": %2."), chosen,
                        QString::fromStdString(format.error));
            return {};
        }
        // The dialog itself asked before replacing a file of the name it gave.
        return chosen;
    }
    QString target = chosen;
    // "photo" and "photo." both end up as "photo." plus the bitmap extension, with no doubled dot.
    if (!target.endsWith(u'.')) {
        target += u'.';
    }
    const std::string_view bitmap = SavedExtension(SavedFormat::kBitmap);
    target += QString::fromLatin1(bitmap.data(), static_cast<qsizetype>(bitmap.size()));
    const QFileInfo targetFile(target);
    if (targetFile.exists()) {
        const QString question = TrQ(u"\"%1\" already exists.  Do you want to replace it?")
                                     .arg(QDir::toNativeSeparators(targetFile.fileName()));
        if (!messageDialogs_.Ask(window_.DialogParent(), {question, {}, false})) {
            return {};
        }
    }
    return target;
}

void FileCommands::ShowFailure(const QString& sentence, const QString& path,
                               const QString& reason) {
    // %1 takes the path in its displayed form and %2 the reason.
    const QString text = QString(sentence).arg(DisplayFileName(path), reason);
    messageDialogs_.Show(window_.DialogParent(), {text, {}, false});
}

}  // namespace zarventa
