#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/message_dialogs.h"

namespace zarventa::testing {

// Answers every dialog at once and keeps what was shown; questions get the queued
// answers in turn, then No.
class RecordingMessageDialogs final : public MessageDialogs {
  public:
    void Show(QWidget* /*parent*/, const MessageDialogRequest& request) override {
        shown.push_back(request);
        if (onShow) {
            onShow(request);
        }
    }

    bool Ask(QWidget* /*parent*/, const MessageDialogRequest& request) override {
        asked.push_back(request);
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<MessageDialogRequest> shown;
    std::vector<MessageDialogRequest> asked;
    std::deque<bool> answers;
    // Runs while the dialog would be on screen.
    std::function<void(const MessageDialogRequest&)> onShow;
};

}  // namespace zarventa::testing
