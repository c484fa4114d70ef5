#pragma once

#include "platform/message_dialogs.h"

namespace zarventa {

// QMessageBox, application modal: an OK button only, or Yes and No for a question.
class QtMessageDialogs final : public MessageDialogs {
  public:
    void Show(QWidget* parent, const MessageDialogRequest& request) override;
    bool Ask(QWidget* parent, const MessageDialogRequest& request) override;
};

}  // namespace zarventa
