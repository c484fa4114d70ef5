#include "files/picture_limits.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "bitmap/bitmap_format.h"
#include "bitmap/bitmap_layout.h"
#include "bitmap/bitmap_refusal.h"
#include "codec/carrier_image.h"
#include "files/pnm_size.h"
#include "translation/text_fill.h"
#include "translation/translate.h"

namespace zarventa {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::uint32_t kLargestPngChunk = 0x7fffffff;

std::string DamagedText() {
    return Tr("the picture cannot be decoded: the file is damaged or incomplete");
}

std::uint32_t BigEndian32(Bytes bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::uint32_t BigEndian16(Bytes bytes) {
    return (std::uint32_t{bytes[0]} << 8) | std::uint32_t{bytes[1]};
}

bool StartsWith(Bytes bytes, std::string_view start) {
    if (bytes.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (bytes[i] != static_cast<std::uint8_t>(start[i])) {
            return false;
        }
    }
    return true;
}

std::string PixelRefusal(std::int64_t width, std::int64_t height) {
    // Each side up to 2^32 - 1: a division, since the product may not fit.
    if (width > 0 && height > 0 && width > kLargestPicturePixels / height) {
        return TooManyPixelsText(width, height);
    }
    return {};
}

// How many bytes a zlib stream inflates to, counted up to `most` + 1 and no further, so
// that a bomb costs no more than its allowance.
std::size_t InflatedSize(Bytes compressed, std::size_t most) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return most + 1;
    }
    std::array<std::uint8_t, 16384> scratch{};
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::size_t total = 0;
    int status = Z_OK;
    while (status == Z_OK && total <= most) {
        stream.next_out = scratch.data();
        stream.avail_out = static_cast<uInt>(scratch.size());
        status = inflate(&stream, Z_NO_FLUSH);
        total += scratch.size() - stream.avail_out;
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            break;  // cut short: what came out counts
        }
    }
    inflateEnd(&stream);
    return total;
}

// The data after a chunk's keyword and its terminating zero, or nothing.
std::optional<Bytes> AfterKeyword(Bytes data) {
    for (std::size_t i = 0; i < data.size() && i < 80; ++i) {
        if (data[i] == 0) {
            return data.subspan(i + 1);
        }
    }
    return std::nullopt;
}

// The text a tEXt, zTXt or iTXt chunk holds, in bytes once decompressed (up to `most`
// + 1); a chunk the reader would skip as malformed counts as empty.
std::size_t TextBytes(std::string_view type, Bytes data, std::size_t most) {
    const std::optional<Bytes> rest = AfterKeyword(data);
    if (!rest) {
        return 0;
    }
    if (type == "tEXt") {
        return rest->size();
    }
    if (type == "zTXt") {
        return rest->empty() ? 0 : InflatedSize(rest->subspan(1), most);
    }
    // iTXt: compression flag and method, language tag, translated keyword, text.
    if (rest->size() < 2) {
        return 0;
    }
    const bool compressed = (*rest)[0] != 0;
    Bytes text = rest->subspan(2);
    for (int field = 0; field < 2; ++field) {
        std::size_t end = 0;
        while (end < text.size() && text[end] != 0) {
            ++end;
        }
        if (end == text.size()) {
            return 0;
        }
        text = text.subspan(end + 1);
    }
    return compressed ? InflatedSize(text, most) : text.size();
}

bool IsLetter(std::uint8_t byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// What the walk over a PNG's chunks found.
struct PngWalk {
    std::string refusal;
    std::vector<std::pair<std::size_t, std::size_t>> dropped;  // offset and size
    // A chunk claims more bytes than follow it.
    bool cutShort = false;
};

// Walks the chunks of a PNG (the signature is already checked) as far as `bytes` go.
PngWalk WalkPng(Bytes bytes) {
    PngWalk walk;
    std::size_t offset = kPngSignature.size();
    std::size_t textChunks = 0;
    std::size_t textBytes = 0;
    bool profileSeen = false;
    bool first = true;
    while (bytes.size() - offset >= 8) {
        const std::uint32_t length = BigEndian32(bytes.subspan(offset));
        const Bytes typeBytes = bytes.subspan(offset + 4, 4);
        const std::string_view type(reinterpret_cast<const char*>(typeBytes.data()), 4);
        for (const std::uint8_t byte : typeBytes) {
            if (!IsLetter(byte)) {
                walk.refusal = DamagedText();
                return walk;
            }
        }
        if (length > kLargestPngChunk || (first && (type != "IHDR" || length != 13))) {
            walk.refusal = DamagedText();
            return walk;
        }
        const std::size_t whole = std::size_t{12} + length;
        if (first && bytes.size() - offset >= 16) {
            walk.refusal = PixelRefusal(BigEndian32(bytes.subspan(offset + 8)),
                                        BigEndian32(bytes.subspan(offset + 12)));
            if (!walk.refusal.empty()) {
                return walk;
            }
        }
        first = false;
        if (bytes.size() - offset < whole) {
            walk.cutShort = true;  // a stream's rest may still come; a whole file is damaged
            break;
        }
        const Bytes data = bytes.subspan(offset + 8, length);
        bool keep = true;
        if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
            const std::size_t left = kMostPngTextBytes - std::min(textBytes, kMostPngTextBytes);
            const std::size_t size =
                textChunks < kMostPngTextChunks ? TextBytes(type, data, left) : left + 1;
            keep = size <= left;
            // Once the allowance is overrun, every later text chunk is left out unread.
            textBytes = keep ? textBytes + size : kMostPngTextBytes;
            ++textChunks;
        } else if (type == "iCCP") {
            const std::optional<Bytes> rest = AfterKeyword(data);
            keep =
                !profileSeen && rest && !rest->empty() &&
                InflatedSize(rest->subspan(1), kLargestPngProfileBytes) <= kLargestPngProfileBytes;
            profileSeen = true;
        }
        if (!keep) {
            walk.dropped.emplace_back(offset, whole);
        }
        offset += whole;
        if (type == "IEND") {
            break;
        }
    }
    return walk;
}

// The size a JPEG's frame header (SOFn) gives, if the bytes reach it.
std::optional<std::pair<std::int64_t, std::int64_t>> JpegSize(Bytes bytes) {
    std::size_t offset = 2;
    while (offset + 4 <= bytes.size()) {
        if (bytes[offset] != 0xff) {
            return std::nullopt;
        }
        const std::uint8_t marker = bytes[offset + 1];
        if (marker == 0xff) {
            ++offset;  // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            offset += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) {
            return std::nullopt;
        }
        const std::uint32_t length = BigEndian16(bytes.subspan(offset + 2));
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame && length >= 7 && offset + 9 <= bytes.size()) {
            return std::make_pair(std::int64_t{BigEndian16(bytes.subspan(offset + 7))},
                                  std::int64_t{BigEndian16(bytes.subspan(offset + 5))});
        }
        offset += 2 + length;
    }
    return std::nullopt;
}

std::string OtherFormatRefusal(Bytes bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8) {
        if (const auto size = JpegSize(bytes)) {
            return PixelRefusal(size->first, size->second);
        }
    } else if (const auto size = PnmSize(bytes)) {
        return PixelRefusal(size->width, size->height);
    }
    return {};
}

}  // namespace

std::string TooManyPixelsText(std::int64_t width, std::int64_t height) {
    return Fill(Tr("the picture is too large: %1 × %2 pixels, more than the 50,000,000 that "
                   "Zarventa opens"),
                {std::to_string(width), std::to_string(height)});
}

std::string BitmapLayoutRefusal(const BitmapLayout& layout) {
    const bool runLength =
        layout.encoding == PixelEncoding::kRle8 || layout.encoding == PixelEncoding::kRle4;
    return runLength ? PixelRefusal(layout.width, layout.height) : std::string();
}

FileResult<Bytes> BoundedPictureBytes(Bytes bytes, std::vector<std::uint8_t>& trimmed) {
    if (!StartsWith(bytes, kPngSignature)) {
        if (std::string refusal = OtherFormatRefusal(bytes); !refusal.empty()) {
            return FileResult<Bytes>::Failed(std::move(refusal));
        }
        return {bytes, {}};
    }
    PngWalk walk = WalkPng(bytes);
    if (!walk.refusal.empty()) {
        return FileResult<Bytes>::Failed(std::move(walk.refusal));
    }
    // Refused here rather than by the reader, which first allocates what the chunk claims
    // (up to 2 GiB) and only then finds the file too short.
    if (walk.cutShort) {
        return FileResult<Bytes>::Failed(DamagedText());
    }
    if (walk.dropped.empty()) {
        return {bytes, {}};
    }
    trimmed.clear();
    trimmed.reserve(bytes.size());
    std::size_t from = 0;
    for (const auto& [offset, size] : walk.dropped) {
        trimmed.insert(trimmed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        from = offset + size;
    }
    trimmed.insert(trimmed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
    return {Bytes(trimmed), {}};
}

std::string RefusalOfStart(Bytes start) {
    if (StartsWith(start, kPngSignature)) {
        return WalkPng(start).refusal;
    }
    if (IsBitmapSignature(start)) {
        if (start.size() < kBitmapHeadBytes) {
            return {};
        }
        // The stream may hold up to the largest bitmap of a carrier; its size is unknown.
        const BitmapLayoutResult layout = ReadBitmapHeaders(
            start.first(kBitmapHeadBytes), CarrierImage::kMaxBytes + (std::uint64_t{1} << 20));
        return layout.value ? BitmapLayoutRefusal(*layout.value) : BitmapRefusalText(layout.error);
    }
    return OtherFormatRefusal(start);
}

}  // namespace zarventa
