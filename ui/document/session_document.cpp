#include "ui/document/session_document.h"

#include <utility>

#include "ui/picture/picture_document.h"

namespace zarventa {

SessionDocument::SessionDocument(CarrierImage blank, QObject* parent)
    : QObject(parent), picture_(new PictureDocument(std::move(blank), this)) {}

void SessionDocument::BeginRun() {
    SetRun(RunState::kRunning);
}

void SessionDocument::EndRun() {
    SetRun(RunState::kIdle);
}

void SessionDocument::AbandonRun() {
    if (run_ == RunState::kRunning) {
        SetRun(RunState::kAbandoned);
    }
}

void SessionDocument::SetRun(RunState state) {
    if (run_ != state) {
        run_ = state;
        emit runStateChanged(state);
    }
}

}  // namespace zarventa
