#pragma once

// The pixels of an uncompressed bitmap, read from the file one at a time where the walk
// needs them, and for our own 24-bit bitmaps written there too. A walk over a large
// picture then costs what it visits, not the whole file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bitmap/bitmap_io.h"
#include "bitmap/bitmap_layout.h"
#include "bitmap/bitmap_rows.h"
#include "codec/pixel_access.h"

namespace zarventa {

// Whether every pixel's colour follows from the headers and the pixel's own bytes: an
// uncompressed bitmap of 16, 24 or 32 bits, or an indexed one whose colour table has an
// entry for every index. (A shorter table needs a scan of every pixel for indexes past
// it, which the whole reader makes.)
bool ReadsPixelByPixel(const BitmapLayout& layout);

// Whether the file's pixel data is, byte for byte, what EncodeBitmap writes for its
// pixels: 24 bits a pixel, rows bottom-up, padding zero (read through `read` for every
// row).
bool HoldsEncodedRows(const BitmapLayout& layout, const FileBytesReader& read);

class BitmapPixelFile final : public PixelAccess {
  public:
    // Reads pixels through `read`, from a file of the layout that ReadsPixelByPixel
    // takes. With `write`, into the same file, pixels can be set too; then the layout
    // must be 24 bits per pixel.
    BitmapPixelFile(const BitmapLayout& layout, FileBytesReader read,
                    FileBytesWriter write = FileBytesWriter());

    std::int32_t Width() const override { return layout_.width; }
    std::int32_t Height() const override { return layout_.height; }
    // A pixel that cannot be read gives the invalid colour, and Failure() says why.
    Colour ColourAtIndex(std::uint64_t index) const override;
    void SetColourAtIndex(std::uint64_t index, Colour colour) override;

    // The first read or write that failed since the file was opened, in words for the
    // user ("the file cannot be read: ...").
    const std::optional<std::string>& Failure() const { return failure_; }

    const BitmapLayout& Layout() const { return layout_; }
    const FileBytesReader& Reader() const { return read_; }

    // How many pixels are cheaper to reach one at a time than by reading the whole pixel
    // data: a system call per pixel costs about as much as reading a few kibibytes.
    // Beyond that many reads (a long message, or a picture of one colour read with a
    // wrong keyword, whose walk goes on through every pixel) the rest of the walk reads
    // from the pixel data, read whole into memory.
    std::uint64_t SinglePixelsWorthReading() const;
    static constexpr std::uint64_t kPixelDataBytesPerSingleRead = 1024;
    static constexpr std::uint64_t kFewestSingleReads = 4096;

  private:
    std::uint64_t OffsetOf(std::uint64_t index) const;
    // Reads `size` bytes of the pixel data at `offset` in the file; 0 or the reader's
    // error.
    int ReadPixelBytes(std::uint8_t* bytes, std::size_t size, std::uint64_t offset) const;
    // Reads all of the pixel data into loaded_; 0 or the reader's error. Without the
    // memory for it, 0 and nothing loaded.
    int ReadPixelDataWhole() const;
    void Fail(const std::string& sentence, int error) const;

    BitmapLayout layout_;
    PixelColours colours_;
    FileBytesReader read_;
    FileBytesWriter write_;
    mutable std::uint64_t reads_ = 0;
    mutable bool wholeReadTried_ = false;
    mutable std::vector<std::uint8_t> loaded_;  // the pixel data, once read whole
    mutable std::optional<std::string> failure_;
};

}  // namespace zarventa
