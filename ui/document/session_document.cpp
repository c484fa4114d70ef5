/*
 * Keeps the window's state and emits signals only for real changes to protection and run state.
 * OpenedFrom and SavedTo rewrite the picture's origin; SetRun carries every run transition.
 */
#include "ui/document/session_document.h"

#include <utility>

#include "ui/picture/picture_document.h"

namespace zarventa {

// The picture document is a QObject child, so it is deleted with this object.
SessionDocument::SessionDocument(CarrierImage blank, QObject* parent)
    : QObject(parent), picture_(new PictureDocument(std::move(blank), this)) {}

void SessionDocument::OpenedFrom(const QString& file, bool bitmap, const QString& offeredSuffix,
                                 const QString& savingDrops) {
    origin_.provenance = PictureProvenance::kOpened;
    origin_.file = file;
    origin_.openedBitmap = bitmap;
    origin_.offeredSuffix = offeredSuffix;
    // Only an opened bitmap is written over by Save; any other format leaves the target empty, so
    // Save asks for a name.
    origin_.saveTarget = bitmap ? file : QString();
    origin_.savingDrops = savingDrops;
}

void SessionDocument::SavedTo(const QString& file) {
    origin_.provenance = PictureProvenance::kSaved;
    origin_.file = file;
    origin_.saveTarget = file;
    // What was just written becomes the baseline for later changes.
    picture_->ForgetChanges();
}

QString SessionDocument::TakeSavingDrops() {
    // Returns the text and leaves it empty, so a second call gives "".
    return std::exchange(origin_.savingDrops, QString());
}

void SessionDocument::SetKeyword(std::u16string keyword) {
    keyword_ = std::move(keyword);
}

void SessionDocument::SetProtected(bool on) {
    // A repeated value emits nothing.
    if (protected_ != on) {
        protected_ = on;
        emit protectionChanged(on);
    }
}

void SessionDocument::BeginRun() {
    SetRun(RunState::kRunning);
}

void SessionDocument::EndRun() {
    SetRun(RunState::kIdle);
}

void SessionDocument::AbandonRun() {
    // Only a running command can be abandoned: from idle, or from already abandoned, nothing
    // changes.
    if (run_ == RunState::kRunning) {
        SetRun(RunState::kAbandoned);
    }
}

void SessionDocument::SetRun(RunState state) {
    // Every run transition passes here, so runStateChanged fires once for each real change.
    if (run_ != state) {
        run_ = state;
        emit runStateChanged(state);
    }
}

}  // namespace zarventa
