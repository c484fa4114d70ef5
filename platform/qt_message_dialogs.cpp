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
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace zarventa
