#pragma once

#include "platform/message_dialogs.h"

namespace zarventa {

// QMessageBox, application modal, with an OK button only.
class QtMessageDialogs final : public MessageDialogs {
  public:
    void Show(QWidget* parent, const MessageDialogRequest& request) override;
};

}  // namespace zarventa
