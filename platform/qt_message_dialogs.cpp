/*
 * Builds each QMessageBox on the stack, runs it modally with exec(), and maps the clicked button
 * to the interface's answer. SetUp gives all three dialogs the same modality, title fallback and
 * plain-text format, and then each method sets its own icon and buttons.
 */
#include "platform/qt_message_dialogs.h"

#include <QMessageBox>

namespace zarventa {

namespace {

void SetUp(QMessageBox& box, const MessageDialogRequest& request) {
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(request.title.isEmpty() ? QString::fromUtf16(kApplicationTitle)
                                               : request.title);
    box.setText(request.text);
    // Plain text: a message that happens to look like markup is shown as typed.
    box.setTextFormat(Qt::PlainText);
}

}  // namespace

void QtMessageDialogs::Show(QWidget* parent, const MessageDialogRequest& request) {
    QMessageBox box(parent);
    SetUp(box, request);
    box.setIcon(request.informationIcon ? QMessageBox::Information : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtMessageDialogs::Ask(QWidget* parent, const MessageDialogRequest& request) {
    QMessageBox box(parent);
    SetUp(box, request);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    // The escape button makes Escape and closing the window answer No, as the interface promises.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

UnsavedChangesAnswer QtMessageDialogs::AskAboutUnsavedChanges(
    QWidget* parent, const UnsavedChangesRequest& request) {
    QMessageBox box(parent);
    // The unsaved-changes question has no title of its own, so SetUp supplies the application's
    // title.
    SetUp(box, {request.text, {}, false});
    box.setIcon(QMessageBox::Warning);
    QMessageBox::StandardButtons buttons = QMessageBox::Discard | QMessageBox::Cancel;
    if (request.saveOffered) {
        buttons |= QMessageBox::Save;
    }
    box.setStandardButtons(buttons);
    // Without Save, Cancel becomes the default, so pressing Enter keeps the changes instead of
    // discarding them.
    box.setDefaultButton(request.saveOffered ? QMessageBox::Save : QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedChangesAnswer::kSave;
        case QMessageBox::Discard:
            return UnsavedChangesAnswer::kDiscard;
        // Cancel, Escape and closing the window all end here.
        default:
            return UnsavedChangesAnswer::kCancel;
    }
}

}  // namespace zarventa
