#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/message_dialogs.h"

namespace zarventa::test_support {

// Answers every dialog at once and keeps what was shown; questions get the queued
// answers in turn, then No (the question about unsaved changes: then Discard).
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

    UnsavedChangesAnswer AskAboutUnsavedChanges(QWidget* /*parent*/,
                                                const UnsavedChangesRequest& request) override {
        unsavedAsked.push_back(request);
        if (onUnsavedQuestion) {
            onUnsavedQuestion(request);
        }
        if (unsavedAnswers.empty()) {
            return UnsavedChangesAnswer::kDiscard;
        }
        const UnsavedChangesAnswer answer = unsavedAnswers.front();
        unsavedAnswers.pop_front();
        return answer;
    }

    std::vector<MessageDialogRequest> shown;
    std::vector<MessageDialogRequest> asked;
    std::deque<bool> answers;
    std::vector<UnsavedChangesRequest> unsavedAsked;
    // The answers to the question before changes are thrown away, in turn; then Discard,
    // which goes on as if nothing had been asked.
    std::deque<UnsavedChangesAnswer> unsavedAnswers;
    // Runs while that question would be on screen.
    std::function<void(const UnsavedChangesRequest&)> onUnsavedQuestion;
    // Runs while the dialog would be on screen.
    std::function<void(const MessageDialogRequest&)> onShow;
};

}  // namespace zarventa::test_support
