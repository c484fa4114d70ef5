/*
 * Serves single pixels of an uncompressed bitmap straight from the file. OffsetOf maps a pixel
 * index to its bytes in the file, ReadPixelBytes fetches them through the reader, and PixelColours
 * turns them into a colour. After more single reads than SinglePixelsWorthReading allows, the
 * pixel data is read whole into loaded_, which later reads use and writes keep in step with the
 * file. The first failure is kept as text in failure_.
 */
#include "bitmap/bitmap_pixel_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>

#include "support/io_error_text.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
bool ReadsPixelByPixel(const BitmapLayout& layout) {
    switch (layout.encoding) {
        case PixelEncoding::kBgr24:
        case PixelEncoding::kBitFields:
            return true;
        case PixelEncoding::kIndexed:
            // An index of b bits can name 2^b entries, e.g. 256 for 8 bits; a shorter table leaves
            // some indexes without a colour.
            return layout.paletteSize >= (1u << layout.bitsPerPixel);
        case PixelEncoding::kRle8:
        case PixelEncoding::kRle4:
            break;
    }
    return false;
}

bool HoldsEncodedRows(const BitmapLayout& layout, const FileBytesReader& read) {
    if (layout.encoding != PixelEncoding::kBgr24 || layout.topDown) {
        return false;
    }
    // The padding is rowBytes minus three bytes a pixel; e.g. width 5 uses 15 bytes of a 16-byte
    // row, so one byte a row must read as zero. With no padding the loop never runs and the result
    // is true.
    const std::uint64_t used = static_cast<std::uint64_t>(layout.width) * 3;
    const std::size_t padding = layout.rowBytes - static_cast<std::size_t>(used);
    std::array<std::uint8_t, 3> bytes{};
    for (std::int32_t row = 0; padding > 0 && row < layout.height; ++row) {
        const std::uint64_t offset =
            layout.pixelOffset + static_cast<std::uint64_t>(row) * layout.rowBytes + used;
        // A failed read counts as a mismatch, not as an error.
        if (read(offset, std::span(bytes).first(padding)) != 0 ||
            bytes != std::array<std::uint8_t, 3>{}) {
            return false;
        }
    }
    return true;
}

BitmapPixelFile::BitmapPixelFile(const BitmapLayout& layout, FileBytesReader read,
                                 FileBytesWriter write)
    : layout_(layout), colours_(layout), read_(std::move(read)), write_(std::move(write)) {
    layout_.pixels = {};  // read from the file, never from memory
}

std::uint64_t BitmapPixelFile::OffsetOf(std::uint64_t index) const {
    const auto width = static_cast<std::uint64_t>(layout_.width);
    const std::uint64_t y = index / width;
    // Bottom-up files keep the picture's last row first, so pixel row y is file row height - 1 -
    // y; e.g. height 10, y 0 is file row 9.
    const std::uint64_t fileRow =
        layout_.topDown ? y : static_cast<std::uint64_t>(layout_.height) - 1 - y;
    return layout_.pixelOffset + fileRow * layout_.rowBytes + colours_.ByteInRow(index % width);
}

void BitmapPixelFile::Fail(const std::string& sentence, int error) const {
    if (!failure_) {
        failure_ = Fill(sentence, {IoErrorText(error)});
    }
}

std::uint64_t BitmapPixelFile::SinglePixelsWorthReading() const {
    const std::uint64_t pixelDataBytes =
        std::uint64_t{layout_.rowBytes} * static_cast<std::uint64_t>(layout_.height);
    // E.g. 40 MiB of pixel data allows 40960 single reads; anything up to 4 MiB gets the floor of
    // 4096.
    return std::max(kFewestSingleReads, pixelDataBytes / kPixelDataBytesPerSingleRead);
}

int BitmapPixelFile::ReadPixelDataWhole() const {
    std::vector<std::uint8_t> whole;
    try {
        whole.resize(layout_.rowBytes * static_cast<std::size_t>(layout_.height));
    } catch (const std::bad_alloc&) {
        // Too little memory is not an error: loaded_ stays empty and wholeReadTried_ stops another
        // attempt.
        return 0;  // the walk goes on a pixel at a time
    }
    if (const int error = read_(layout_.pixelOffset, whole)) {
        return error;
    }
    // Only a complete read is kept, so loaded_ is either empty or the whole pixel data.
    loaded_ = std::move(whole);
    return 0;
}

int BitmapPixelFile::ReadPixelBytes(std::uint8_t* bytes, std::size_t size,
                                    std::uint64_t offset) const {
    // The whole read is tried once: after a failure the walk goes on a pixel at a time
    // instead of reading everything again for each pixel.
    if (!wholeReadTried_ && ++reads_ > SinglePixelsWorthReading()) {
        wholeReadTried_ = true;
        if (const int error = ReadPixelDataWhole()) {
            return error;
        }
    }
    if (loaded_.empty()) {
        return read_(offset, std::span(bytes, size));
    }
    // OffsetOf starts from pixelOffset, so the difference indexes into the loaded pixel data.
    std::memcpy(bytes, loaded_.data() + (offset - layout_.pixelOffset), size);
    return 0;
}

Colour BitmapPixelFile::ColourAtIndex(std::uint64_t index) const {
    std::array<std::uint8_t, 4> bytes{};
    const int error = ReadPixelBytes(bytes.data(), colours_.PixelBytes(), OffsetOf(index));
    if (error != 0) {
        Fail(Tr("the file cannot be read: %1"), error);
        return kInvalidColour;
    }
    return colours_.At(bytes.data(), index % static_cast<std::uint64_t>(layout_.width));
}

void BitmapPixelFile::SetColourAtIndex(std::uint64_t index, Colour colour) {
    // Without a writer, or for any encoding but 24-bit, the refusal is recorded as EBADF.
    if (!write_ || layout_.encoding != PixelEncoding::kBgr24) {
        Fail(Tr("the file cannot be written: %1"), EBADF);
        return;
    }
    const std::array<std::uint8_t, 3> bytes{BlueOf(colour), GreenOf(colour), RedOf(colour)};
    const std::uint64_t offset = OffsetOf(index);
    const int error = write_(offset, bytes);
    if (error != 0) {
        Fail(Tr("the file cannot be written: %1"), error);
    } else if (!loaded_.empty()) {
        std::memcpy(loaded_.data() + (offset - layout_.pixelOffset), bytes.data(), bytes.size());
    }
}

}  // namespace zarventa
