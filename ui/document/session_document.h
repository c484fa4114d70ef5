#pragma once

// What the window works on, in one place: the picture document (the carrier and what
// changed in it) with the file it came from, the message as the commands see it, the
// keyword, the switch Function > Protect Message With Keyword, and the one state of a
// run. The window's views and commands observe it; the command host is an adapter onto
// it.

#include <QObject>
#include <QString>
#include <string>

#include "codec/carrier_image.h"
#include "ui/document/run_state.h"
#include "ui/message/message_mirror.h"

namespace zarventa {

class PictureDocument;

// Where the picture came from: no file (the blank picture before any is opened), a file
// opened, or the file that it was last saved to.
enum class PictureProvenance { kNotFromFile, kOpened, kSaved };

struct PictureOrigin {
    PictureProvenance provenance = PictureProvenance::kNotFromFile;
    // The file that the picture was last opened from or saved to, whatever its format;
    // empty when it comes from none.
    QString file;
    // The opened file was a bitmap.
    bool openedBitmap = false;
    // The extension that Save's dialog offers with the name of an opened picture that is
    // not a bitmap.
    QString offeredSuffix;
    // The file that Save writes over without asking; empty when Save asks for a name.
    QString saveTarget;
    // What the first save of the opened picture drops, until it is said.
    QString savingDrops;

    // The picture opened from a file other than a bitmap, which Save must not write over:
    // empty when it was not opened so, or has been saved since.
    QString OpenedNonBitmap() const {
        return provenance == PictureProvenance::kOpened && !openedBitmap ? file : QString();
    }
};

class SessionDocument final : public QObject {
    Q_OBJECT

  public:
    // The picture before any is opened is `blank`.
    SessionDocument(CarrierImage blank, QObject* parent);

    PictureDocument& Picture() { return *picture_; }
    const PictureDocument& Picture() const { return *picture_; }
    MessageMirror& Message() { return message_; }
    const MessageMirror& Message() const { return message_; }

    // The keyword box edits it.
    const std::u16string& Keyword() const { return keyword_; }
    void SetKeyword(std::u16string keyword);
    // Function > Protect Message With Keyword: Encode seals the message with the keyword.
    bool Protected() const { return protected_; }
    void SetProtected(bool on);

    const PictureOrigin& Origin() const { return origin_; }
    // The picture shown was opened from `file`: a bitmap is what Save writes over.
    void OpenedFrom(const QString& file, bool bitmap, const QString& offeredSuffix,
                    const QString& savingDrops);
    // The picture was written to `file`: what it holds now is what later changes are
    // measured against, and Save writes there again.
    void SavedTo(const QString& file);
    // Save As: the next Save asks for a name.
    void ForgetSaveTarget() { origin_.saveTarget.clear(); }
    // What the first save drops, said once: empty from then on.
    QString TakeSavingDrops();

    RunState Run() const { return run_; }
    // A command's run begins, ends, or is left behind by a close: the program ends.
    void BeginRun();
    void EndRun();
    void AbandonRun();

  signals:
    void protectionChanged(bool on);
    void runStateChanged(RunState state);

  private:
    void SetRun(RunState state);

    PictureDocument* picture_ = nullptr;  // a child
    PictureOrigin origin_;
    MessageMirror message_;
    std::u16string keyword_;
    bool protected_ = false;
    RunState run_ = RunState::kIdle;
};

}  // namespace zarventa
