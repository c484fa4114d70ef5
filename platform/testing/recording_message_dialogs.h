#pragma once

#include <functional>
#include <vector>

#include "platform/message_dialogs.h"

namespace zarventa::testing {

// Answers every dialog at once and keeps what was asked.
class RecordingMessageDialogs final : public MessageDialogs {
  public:
    void Show(QWidget* /*parent*/, const MessageDialogRequest& request) override {
        shown.push_back(request);
        if (onShow) {
            onShow(request);
        }
    }

    std::vector<MessageDialogRequest> shown;
    // Runs while the dialog would be on screen.
    std::function<void(const MessageDialogRequest&)> onShow;
};

}  // namespace zarventa::testing
