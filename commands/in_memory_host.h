#pragma once

// A command host whose keyword and message are plain strings in memory, and whose
// dialogs are kept in a list: the base of zarventa-cli's host, of the tests' FakeHost and
// of the benchmarks' bare host. A derived host gives the pixels, and shows progress and
// yields in its own way where it needs to.

#include <string>
#include <string_view>
#include <vector>

#include "commands/command_host.h"

namespace zarventa {

class InMemoryHost : public CommandHost {
  public:
    OperationState state;
    std::u16string keyword;
    // With CR LF line breaks, as every host keeps it.
    std::u16string message;
    std::u16string decimalSeparator = u".";
    // Every dialog a command showed, the last one last.
    std::vector<Dialog> dialogs;

    // The last dialog's text; empty when no dialog was shown.
    std::u16string LastDialogText() const;

    OperationState& State() override { return state; }
    std::u16string KeywordText() const override { return keyword; }
    void SetKeywordSelection(std::size_t /*start*/, std::size_t /*length*/) override {}
    std::size_t MessageLength() const override { return message.size(); }
    std::u16string MessageSlice(std::size_t start, std::size_t length) const override;
    std::u16string_view MessageText() const override { return message; }
    void SetMessageText(std::u16string_view text) override { message = text; }
    void AppendToMessage(std::u16string_view piece) override { message += piece; }
    void ExchangeMessageText(std::u16string& text) override { message.swap(text); }
    void SetMessageSelection(std::size_t /*start*/, std::size_t /*length*/) override {}
    void SetProgress(EncodingProgress /*progress*/) override {}
    void ShowDialog(const Dialog& dialog) override { dialogs.push_back(dialog); }
    AfterYield YieldToPendingEvents() override { return AfterYield::kGoOn; }
    std::u16string DecimalSeparator() const override { return decimalSeparator; }
};

}  // namespace zarventa
