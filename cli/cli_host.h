#pragma once

// The command host of zarventa-cli: the message lives in memory, dialogs become the
// outcome's text, and the caption becomes a progress line on a terminal.

#include <chrono>
#include <cstdio>
#include <functional>

#include "commands/command_host.h"

namespace zarventa::cli {

class CliHost : public CommandHost {
  public:
    // The commands work on `pixels`, which must outlive the host. `progress` receives the
    // caption now and then during long runs; it may be empty.
    CliHost(PixelAccess& pixels, std::u16string keyword, std::u16string message,
            std::u16string decimalSeparator,
            std::function<void(std::u16string_view)> progress = {});

    // The text of the last dialog a command showed.
    const std::u16string& LastDialogText() const { return lastDialog_; }

    OperationState& State() override { return state_; }
    PixelAccess& Pixels() override { return pixels_; }
    std::u16string KeywordText() const override { return keyword_; }
    void SetKeywordSelection(std::size_t, std::size_t) override {}
    std::size_t MessageLength() const override { return message_.size(); }
    std::u16string MessageSlice(std::size_t start, std::size_t length) const override;
    std::u16string MessageText() const override { return message_; }
    void SetMessageText(std::u16string_view text) override { message_ = text; }
    void AppendToMessage(std::u16string_view piece) override { message_ += piece; }
    void SetMessageSelection(std::size_t, std::size_t) override {}
    void SetProgress(EncodingProgress progress) override;
    void ShowDialog(const Dialog& dialog) override { lastDialog_ = dialog.text; }
    AfterYield YieldToPendingEvents() override { return AfterYield::kGoOn; }
    std::u16string DecimalSeparator() const override { return decimalSeparator_; }

  private:
    OperationState state_;
    PixelAccess& pixels_;
    std::u16string keyword_;
    std::u16string message_;
    std::u16string decimalSeparator_;
    std::u16string lastDialog_;
    std::function<void(std::u16string_view)> progress_;
    std::uint32_t progressSinceCheck_ = 0;
    std::chrono::steady_clock::time_point lastProgress_{};
};

}  // namespace zarventa::cli
