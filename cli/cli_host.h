#pragma once

// The command host of zarventa-cli: the message lives in memory, dialogs become the
// outcome's text, and the caption becomes a progress line on a terminal.

#include <chrono>
#include <cstdint>
#include <functional>

#include "commands/in_memory_host.h"

namespace zarventa::cli {

class CliHost : public InMemoryHost {
  public:
    // The commands work on `pixels`, which must outlive the host. `progress` receives the
    // caption now and then during long runs; it may be empty.
    CliHost(PixelAccess& pixels, std::u16string keywordText, std::u16string messageText,
            std::u16string separator, std::function<void(std::u16string_view)> progress = {});

    PixelAccess& Pixels() override { return pixels_; }
    void SetProgress(EncodingProgress progress) override;

  private:
    PixelAccess& pixels_;
    std::function<void(std::u16string_view)> progress_;
    std::uint32_t progressSinceCheck_ = 0;
    std::chrono::steady_clock::time_point lastProgress_{};
};

}  // namespace zarventa::cli
