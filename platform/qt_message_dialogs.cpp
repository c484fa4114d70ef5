#include "platform/qt_message_dialogs.h"

#include <QMessageBox>

namespace zarventa {

void QtMessageDialogs::Show(QWidget* parent, const MessageDialogRequest& request) {
    QMessageBox box(parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(request.title.isEmpty() ? QString::fromUtf16(kApplicationTitle)
                                               : request.title);
    box.setText(request.text);
    // Plain text: a message that happens to look like markup is shown as typed.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(request.informationIcon ? QMessageBox::Information : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

}  // namespace zarventa
