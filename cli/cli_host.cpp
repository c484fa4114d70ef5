#include "cli/cli_host.h"

#include "commands/progress_caption.h"

namespace zarventa::cli {

CliHost::CliHost(PixelAccess& pixels, std::u16string keyword, std::u16string message,
                 std::u16string decimalSeparator, std::function<void(std::u16string_view)> progress)
    : pixels_(pixels),
      keyword_(std::move(keyword)),
      message_(std::move(message)),
      decimalSeparator_(std::move(decimalSeparator)),
      progress_(std::move(progress)) {}

std::u16string CliHost::MessageSlice(std::size_t start, std::size_t length) const {
    return start < message_.size() ? message_.substr(start, length) : std::u16string();
}

void CliHost::SetProgress(EncodingProgress progress) {
    // The progress changes with every symbol; a terminal needs it a few times a second.
    constexpr std::uint32_t kUpdatesBetweenClockReads = 1024;
    constexpr auto kInterval = std::chrono::milliseconds(200);
    if (!progress_ || ++progressSinceCheck_ < kUpdatesBetweenClockReads) {
        return;
    }
    progressSinceCheck_ = 0;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastProgress_ >= kInterval) {
        lastProgress_ = now;
        progress_(ProgressCaption(progress.consumed, progress.length, decimalSeparator_));
    }
}

}  // namespace zarventa::cli
