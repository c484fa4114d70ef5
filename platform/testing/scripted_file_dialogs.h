#pragma once

#include <deque>
#include <vector>

#include "platform/file_dialogs.h"

namespace zarventa::test_support {

// Gives the queued answers in turn, then empty names (cancelled), and keeps what was
// asked.
class ScriptedFileDialogs final : public FileDialogs {
  public:
    QString Choose(QWidget* /*parent*/, const FileDialogRequest& request) override {
        asked.push_back(request);
        if (answers.empty()) {
            return {};
        }
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<QString> answers;
    std::vector<FileDialogRequest> asked;
};

}  // namespace zarventa::test_support
