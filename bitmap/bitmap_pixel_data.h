#pragma once

// A bitmap's pixel data read in pieces, from memory or from the file, so that a picture
// is decoded straight into its carrier without the whole file in memory beside it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "bitmap/bitmap_io.h"

namespace zarventa {

// A window onto the bytes from `start` to `end` of a file, read front to back: the
// window always holds what Ensure asked for, and a piece of about a mebibyte is read
// whenever it runs out.
class ByteWindow {
  public:
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

    ByteWindow(const FileBytesReader& read, std::uint64_t start, std::uint64_t end);

    // Whether the next `count` bytes (at most kPieceBytes) can be had at Here(); false
    // when the data ends before them, or a read failed.
    bool Ensure(std::size_t count);
    const std::uint8_t* Here() const { return buffer_.data() + pos_; }
    void Skip(std::size_t count) { pos_ += count; }
    // 0, or the reader's error once a read failed.
    int ReadError() const { return readError_; }

  private:
    const FileBytesReader& read_;
    std::uint64_t next_;  // the file offset of the first byte not yet in the buffer
    std::uint64_t end_;
    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    int readError_ = 0;
};

}  // namespace zarventa
