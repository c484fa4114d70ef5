#pragma once

#include "platform/message_dialogs.h"

namespace zarventa {

// QMessageBox, application modal: an OK button only, Yes and No for a question, or Save,
// Discard and Cancel before changes are thrown away.
class QtMessageDialogs final : public MessageDialogs {
  public:
    void Show(QWidget* parent, const MessageDialogRequest& request) override;
    bool Ask(QWidget* parent, const MessageDialogRequest& request) override;
    UnsavedChangesAnswer AskAboutUnsavedChanges(QWidget* parent,
                                                const UnsavedChangesRequest& request) override;
};

}  // namespace zarventa
