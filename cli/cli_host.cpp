/*
 * Builds a terminal command host over borrowed pixels and the keyword, message and decimal
 * separator texts. It turns the encoder's frequent progress reports into a caption for the
 * progress callback, at most once per 200 milliseconds.
 */
#include "cli/cli_host.h"

#include "commands/progress_caption.h"

namespace zarventa::cli {

CliHost::CliHost(PixelAccess& pixels, std::u16string keywordText, std::u16string messageText,
                 std::u16string separator, std::function<void(std::u16string_view)> progress)
    : pixels_(pixels), progress_(std::move(progress)) {
    keyword = std::move(keywordText);
    message = std::move(messageText);
    decimalSeparator = std::move(separator);
}

void CliHost::SetProgress(EncodingProgress progress) {
    // The progress changes with every symbol; a terminal needs it a few times a second.
    constexpr std::uint32_t kUpdatesBetweenClockReads = 1024;
    constexpr auto kInterval = std::chrono::milliseconds(200);
    // With no callback nothing is counted. Otherwise the clock is read only on every 1024th call,
    // so 5000 calls read it four times.
    if (!progress_ || ++progressSinceCheck_ < kUpdatesBetweenClockReads) {
        return;
    }
    progressSinceCheck_ = 0;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastProgress_ >= kInterval) {
        lastProgress_ = now;
        progress_(ProgressCaption(progress.consumed, progress.length, decimalSeparator));
    }
}

}  // namespace zarventa::cli
