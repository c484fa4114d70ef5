#pragma once

// A command host that records what the commands show and lets a test act at each
// yield, as a user would between two symbols.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "codec/testing/noisy_carrier.h"
#include "commands/in_memory_host.h"
#include "commands/progress_caption.h"

namespace zarventa::test_support {

class FakeHost : public InMemoryHost {
  public:
    FakeHost() { keyword = u"Tamik"; }

    CarrierImage carrier = NoisyCarrier(20, 15);
    std::u16string caption = u"Zarventa v1.60";
    std::vector<std::u16string> captions;
    EncodingProgress progress;
    std::size_t messageChanges = 0;
    std::size_t keywordSelectionStart = 0;
    std::size_t keywordSelectionLength = 0;
    std::size_t messageSelectionStart = 0;
    std::size_t messageSelectionLength = 0;
    int yields = 0;
    // Each pixel announced before a write, with its colour at that moment.
    std::vector<std::pair<std::size_t, Colour>> announcedWrites;
    // Runs at every yield, with the yield's 1-based number.
    std::function<AfterYield(FakeHost&, int)> onYield;

    std::vector<std::u16string> DialogTexts() const {
        std::vector<std::u16string> texts;
        for (const Dialog& dialog : dialogs) {
            texts.push_back(dialog.text);
        }
        return texts;
    }

    CarrierImage& Carrier() { return carrier; }
    PixelAccess& Pixels() override { return carrier; }
    void SetKeywordSelection(std::size_t start, std::size_t length) override {
        keywordSelectionStart = start;
        keywordSelectionLength = length;
    }
    void SetMessageText(std::u16string_view text) override {
        InMemoryHost::SetMessageText(text);
        ++messageChanges;
    }
    void AppendToMessage(std::u16string_view piece) override {
        InMemoryHost::AppendToMessage(piece);
        ++messageChanges;
    }
    void ExchangeMessageText(std::u16string& text) override {
        InMemoryHost::ExchangeMessageText(text);
        ++messageChanges;
    }
    void SetMessageSelection(std::size_t start, std::size_t length) override {
        messageSelectionStart = start;
        messageSelectionLength = length;
    }
    void BeforePixelWrite(std::size_t index) override {
        announcedWrites.emplace_back(index, carrier.ColourAtIndex(index));
    }
    void SetProgress(EncodingProgress shown) override {
        progress = shown;
        caption = ProgressCaption(shown.consumed, shown.length, decimalSeparator);
        captions.push_back(caption);
    }
    AfterYield YieldToPendingEvents() override {
        ++yields;
        return onYield ? onYield(*this, yields) : AfterYield::kGoOn;
    }
};

// An onYield that asks for a cancel at the yield with the given number, as the user
// would between two symbols.
inline std::function<AfterYield(FakeHost&, int)> CancelAtYield(int cancelAt) {
    return [cancelAt](FakeHost& host, int yield) {
        if (yield == cancelAt) {
            host.state.cancelFlag = kFlagSet;
        }
        return AfterYield::kGoOn;
    };
}

}  // namespace zarventa::test_support
