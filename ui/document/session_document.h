#pragma once

// What the window works on, in one place: the picture document (the carrier and what
// changed in it), the message as the commands see it, and the one state of a run. The
// window's views and commands observe it; the command host is an adapter onto it.

#include <QObject>

#include "codec/carrier_image.h"
#include "ui/document/run_state.h"
#include "ui/message/message_mirror.h"

namespace zarventa {

class PictureDocument;

class SessionDocument final : public QObject {
    Q_OBJECT

  public:
    // The picture before any is opened is `blank`.
    SessionDocument(CarrierImage blank, QObject* parent);

    PictureDocument& Picture() { return *picture_; }
    const PictureDocument& Picture() const { return *picture_; }
    MessageMirror& Message() { return message_; }
    const MessageMirror& Message() const { return message_; }

    RunState Run() const { return run_; }
    // A command's run begins, ends, or is left behind by a close: the program ends.
    void BeginRun();
    void EndRun();
    void AbandonRun();

  signals:
    void runStateChanged(RunState state);

  private:
    void SetRun(RunState state);

    PictureDocument* picture_ = nullptr;  // a child
    MessageMirror message_;
    RunState run_ = RunState::kIdle;
};

}  // namespace zarventa
