/*
 * Reads Windows bitmaps through a FileBytesReader and writes 24-bit ones through a sink.
 * ReadBitmapFile first gets the checked layout from the file's head. For run-length data, or for
 * an indexed picture whose colour table is shorter than its bit depth allows, it then scans the
 * pixels once for the largest colour index and refuses any index outside the table. Only then does
 * it allocate the carrier and decode into it, reading uncompressed rows in pieces into one reused
 * buffer. Writing builds the 54-byte headers, then packs rows from the bottom up into a reused
 * piece and hands each piece to the sink.
 */
#include "bitmap/bitmap_format.h"

#include <algorithm>
#include <array>
#include <new>

#include "bitmap/bitmap_layout.h"
#include "bitmap/bitmap_refusal.h"
#include "bitmap/bitmap_rows.h"
#include "bitmap/bitmap_run_length.h"
#include "bitmap/byte_order.h"
#include "support/io_error_text.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

BitmapReadResult Refuse(const BitmapRefusal& refusal) {
    return {std::nullopt, BitmapRefusalText(refusal)};
}

BitmapReadResult IndexProblem(std::uint32_t largestIndex, std::uint32_t paletteSize) {
    return Refuse({BitmapRefusalReason::kColourBeyondTable, largestIndex, paletteSize});
}

std::string CannotRead(int error) {
    return Fill(Tr("the file cannot be read: %1"), {IoErrorText(error)});
}

BitmapReadResult ReadFailure(int error) {
    return {std::nullopt, CannotRead(error)};
}

// Hands visit(the file's first row in the piece, the piece's rows) the rows of an
// uncompressed bitmap in pieces of about a mebibyte, read into one buffer; 0, or the
// reader's error when a read failed.
template <typename Visit>
int ForEachRowPiece(const BitmapLayout& layout, const FileBytesReader& read, Visit visit) {
    const auto height = static_cast<std::size_t>(layout.height);
    // There is at least one row even when a row is wider than a piece, and never more rows than
    // the picture has: with 4000-byte rows a piece holds 262 rows.
    const std::size_t rowsPerPiece =
        std::min(height, std::max<std::size_t>(1, kPieceBytes / layout.rowBytes));
    std::vector<std::uint8_t> buffer(rowsPerPiece * layout.rowBytes);
    for (std::size_t first = 0; first < height; first += rowsPerPiece) {
        // The last piece may be shorter: 600 rows of 4000 bytes are read as 262, 262 and 76 rows.
        const std::size_t rows = std::min(rowsPerPiece, height - first);
        const std::span<std::uint8_t> piece(buffer.data(), rows * layout.rowBytes);
        // first counts rows in file order, so each piece is read from its own place after
        // pixelOffset.
        if (const int error = read(layout.pixelOffset + first * layout.rowBytes, piece)) {
            return error;
        }
        visit(static_cast<std::int32_t>(first), piece);
    }
    return 0;
}

std::size_t EncodedRowBytes(std::int32_t width) {
    // Three bytes a pixel, rounded up to a multiple of four: width 5 gives 15 bytes, which rounds
    // to 16.
    return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
}

}  // namespace

std::array<std::uint8_t, kEncodedHeadersBytes> EncodedBitmapHeaders(std::int32_t width,
                                                                    std::int32_t height) {
    constexpr std::size_t kHeadersBytes = kEncodedHeadersBytes;
    const auto pixelBytes =
        static_cast<std::uint32_t>(EncodedRowBytes(width) * static_cast<std::size_t>(height));
    std::array<std::uint8_t, kHeadersBytes> headers{};
    std::uint8_t* file = headers.data();
    file[0] = 'B';
    file[1] = 'M';
    // The file size goes at offset 2 and the pixel offset at 10; with no colour table the pixels
    // start right after the headers.
    StoreLittle32(file + 2, static_cast<std::uint32_t>(kHeadersBytes) + pixelBytes);
    StoreLittle32(file + 10, static_cast<std::uint32_t>(kHeadersBytes));
    std::uint8_t* info = file + 14;
    StoreLittle32(info, 40);
    StoreLittle32(info + 4, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as bottom-up, which is the order WriteBitmap puts them in.
    StoreLittle32(info + 8, static_cast<std::uint32_t>(height));
    StoreLittle16(info + 12, 1);   // planes
    StoreLittle16(info + 14, 24);  // bits per pixel
    StoreLittle32(info + 16, 0);   // uncompressed
    StoreLittle32(info + 20, pixelBytes);
    StoreLittle32(info + 24, kPixelsPerMetre);
    StoreLittle32(info + 28, kPixelsPerMetre);
    return headers;  // no colour table: colours used and important stay 0
}

namespace {

void EncodeRow(std::span<const Colour> row, std::uint8_t* target) {
    for (const Colour colour : row) {
        // Each pixel is stored as blue, green, red.
        target[0] = BlueOf(colour);
        target[1] = GreenOf(colour);
        target[2] = RedOf(colour);
        target += 3;
    }
}

}  // namespace

bool IsBitmapSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

BitmapFileLayout ReadBitmapFileLayout(std::uint64_t fileSize, const FileBytesReader& read) {
    std::array<std::uint8_t, kBitmapHeadBytes> buffer{};
    // For a file shorter than kBitmapHeadBytes, the head is the whole file.
    const std::span<std::uint8_t> head(buffer.data(),
                                       std::min<std::uint64_t>(fileSize, kBitmapHeadBytes));
    if (const int error = read(0, head)) {
        return {std::nullopt, CannotRead(error)};
    }
    BitmapLayoutResult headers = ReadBitmapHeaders(head, fileSize);
    if (!headers.value) {
        return {std::nullopt, BitmapRefusalText(headers.error)};
    }
    return {headers.value, {}};
}

BitmapReadResult ReadBitmap(std::span<const std::uint8_t> fileBytes) {
    return ReadBitmapFile(fileBytes.size(), MemoryBytesReader(fileBytes));
}

BitmapReadResult ReadBitmapFile(std::uint64_t fileSize, const FileBytesReader& read) {
    const BitmapFileLayout headers = ReadBitmapFileLayout(fileSize, read);
    if (!headers.value) {
        return {std::nullopt, headers.error};
    }
    const BitmapLayout& layout = *headers.value;
    const bool runLength =
        layout.encoding == PixelEncoding::kRle8 || layout.encoding == PixelEncoding::kRle4;
    try {
        if (runLength) {
            // A read error is tested first, so that a failed read is reported as such and not as a
            // refusal of the data.
            const RunLengthCheck check = CheckRunLengthPixels(layout, read, fileSize);
            if (check.readError != 0) {
                return ReadFailure(check.readError);
            }
            if (check.problem) {
                return Refuse(*check.problem);
            }
            if (check.largestIndex >= layout.paletteSize) {
                return IndexProblem(check.largestIndex, layout.paletteSize);
            }
        } else if (layout.encoding == PixelEncoding::kIndexed &&
                   layout.paletteSize < (1u << layout.bitsPerPixel)) {
            std::uint32_t largest = 0;
            const int scanError = ForEachRowPiece(
                layout, read, [&](std::int32_t, std::span<const std::uint8_t> rows) {
                    largest = std::max(largest, LargestIndexInRows(layout, rows));
                });
            if (scanError != 0) {
                return ReadFailure(scanError);
            }
            if (largest >= layout.paletteSize) {
                return IndexProblem(largest, layout.paletteSize);
            }
        }

        if (runLength) {
            CarrierImage carrier(layout.width, layout.height);  // black where the data skips
            if (const int error = DecodeRunLengthPixels(layout, read, fileSize, carrier)) {
                return ReadFailure(error);
            }
            return {std::move(carrier), {}};
        }
        // If a read fails part way, the partly written carrier is discarded with the error.
        CarrierImage carrier = CarrierImage::ForOverwrite(layout.width, layout.height);
        const int decodeError = ForEachRowPiece(
            layout, read, [&](std::int32_t first, std::span<const std::uint8_t> rows) {
                DecodeRows(layout, first, rows, carrier);  // writes every pixel
            });
        if (decodeError != 0) {
            return ReadFailure(decodeError);
        }
        return {std::move(carrier), {}};
    } catch (const std::bad_alloc&) {
        return Refuse({BitmapRefusalReason::kOutOfMemory, layout.width, layout.height});
    }
}

std::uint64_t EncodedBitmapSize(const CarrierImage& carrier) {
    // The size is computed in 64 bits.
    return kEncodedHeadersBytes +
           std::uint64_t{EncodedRowBytes(carrier.Width())} * std::uint64_t(carrier.Height());
}

bool WriteBitmap(const CarrierImage& carrier,
                 const std::function<bool(std::span<const std::uint8_t>)>& sink) {
    const auto headers = EncodedBitmapHeaders(carrier.Width(), carrier.Height());
    if (!sink(headers)) {
        return false;
    }
    const std::size_t rowBytes = EncodedRowBytes(carrier.Width());
    // A zero width gives only the headers, and it also keeps the next line from dividing by zero.
    if (rowBytes == 0) {
        return true;
    }
    const std::size_t rowsPerPiece = std::max<std::size_t>(1, kPieceBytes / rowBytes);
    // EncodeRow writes only width * 3 bytes of each row, so the padding set to 0 here stays 0 in
    // every piece.
    std::vector<std::uint8_t> piece(rowsPerPiece * rowBytes);  // padding bytes stay 0
    // y counts down from the height, so the bottom row is encoded first.
    std::int32_t y = carrier.Height();
    while (y > 0) {
        std::size_t filled = 0;
        // filled stops on a whole row; the last piece may hold fewer rows, and first(filled)
        // leaves out the unused tail.
        for (; filled < piece.size() && y > 0; filled += rowBytes) {
            --y;
            EncodeRow(carrier.Row(y), piece.data() + filled);
        }
        if (!sink(std::span<const std::uint8_t>(piece).first(filled))) {
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> EncodeBitmap(const CarrierImage& carrier) {
    std::vector<std::uint8_t> file;
    // The reserve is the exact file size, so the inserts never reallocate.
    file.reserve(static_cast<std::size_t>(EncodedBitmapSize(carrier)));
    // The sink always returns true, so the result of WriteBitmap is not needed.
    WriteBitmap(carrier, [&file](std::span<const std::uint8_t> piece) {
        file.insert(file.end(), piece.begin(), piece.end());
        return true;
    });
    return file;
}

}  // namespace zarventa
