/*
 * Refills a ByteWindow's buffer through its reader, one piece at a time, keeping the bytes not yet
 * consumed at the front.
 */
#include "bitmap/bitmap_pixel_data.h"

#include <algorithm>
#include <cstring>

namespace zarventa {

ByteWindow::ByteWindow(const FileBytesReader& read, std::uint64_t start, std::uint64_t end)
    : read_(read), next_(start), end_(std::max(start, end)) {}

bool ByteWindow::Ensure(std::size_t count) {
    const std::size_t held = buffer_.size() - pos_;
    if (held >= count) {
        return true;
    }
    // Refuses without reading after an earlier read error, for more than one piece, or when the
    // file's unread bytes cannot cover the shortfall; e.g. held 2, count 10 and 5 bytes left give
    // false.
    if (readError_ != 0 || count > kPieceBytes || end_ - next_ < count - held) {
        return false;
    }
    // Keep what is left, then read the next piece behind it.
    if (held > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, held);
    }
    const std::size_t more =
        static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes - held, end_ - next_));
    buffer_.resize(held + more);
    pos_ = 0;
    // On failure the buffer shrinks back to the kept bytes and the error stays, so every later
    // Ensure that needs a read fails.
    readError_ = read_(next_, std::span<std::uint8_t>(buffer_).subspan(held, more));
    if (readError_ != 0) {
        buffer_.resize(held);
        return false;
    }
    next_ += more;
    return true;
}

}  // namespace zarventa
