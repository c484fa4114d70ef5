#include "bitmap/bitmap_layout.h"

#include <algorithm>

#include "bitmap/byte_order.h"

namespace zarventa {
namespace {

constexpr std::uint64_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;

enum Compression : std::uint32_t {
    kUncompressed = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6,
};

// The fields of either header kind, widened so that no check can overflow.
struct HeaderFields {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative for top-down rows
    std::uint32_t planes = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = kUncompressed;
    std::uint32_t coloursUsed = 0;
};

using Reason = BitmapRefusalReason;

bool IsKnownHeaderSize(std::uint32_t size) {
    return size == kCoreHeaderBytes || size == 40 || size == 52 || size == 56 || size == 108 ||
           size == 124;
}

bool IsKnownBitDepth(std::uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

HeaderFields ReadHeaderFields(const std::uint8_t* header, std::uint32_t headerSize) {
    HeaderFields fields;
    fields.headerSize = headerSize;
    if (headerSize == kCoreHeaderBytes) {
        fields.width = LoadLittle16(header + 4);
        fields.height = LoadLittle16(header + 6);
        fields.planes = LoadLittle16(header + 8);
        fields.bitsPerPixel = LoadLittle16(header + 10);
        return fields;
    }
    fields.width = LoadLittleSigned32(header + 4);
    fields.height = LoadLittleSigned32(header + 8);
    fields.planes = LoadLittle16(header + 12);
    fields.bitsPerPixel = LoadLittle16(header + 14);
    fields.compression = LoadLittle32(header + 16);
    fields.coloursUsed = LoadLittle32(header + 32);
    return fields;
}

// Why the compression or the bit depth cannot be read, or nothing.
std::optional<BitmapRefusal> CompressionProblem(const HeaderFields& fields) {
    const std::uint32_t bits = fields.bitsPerPixel;
    if (fields.compression == kJpeg) {
        return BitmapRefusal{Reason::kHoldsJpeg};
    }
    if (fields.compression == kPng) {
        return BitmapRefusal{Reason::kHoldsPng};
    }
    if (!IsKnownBitDepth(bits)) {
        return BitmapRefusal{Reason::kUnknownBitDepth, bits};
    }
    const auto needs = [bits](Reason reason, std::uint32_t wanted) -> std::optional<BitmapRefusal> {
        if (bits == wanted) {
            return std::nullopt;
        }
        return BitmapRefusal{reason, bits};
    };
    switch (fields.compression) {
        case kUncompressed:
            return std::nullopt;
        case kRle8:
            return needs(Reason::kRle8NeedsEightBits, 8);
        case kRle4:
            return needs(Reason::kRle4NeedsFourBits, 4);
        case kBitFields:
        case kAlphaBitFields:
            if (bits == 16 || bits == 32) {
                return std::nullopt;
            }
            return BitmapRefusal{Reason::kBitFieldsNeedWidePixels, bits};
        default:
            return BitmapRefusal{Reason::kUnknownCompression, fields.compression};
    }
}

std::optional<BitmapRefusal> DimensionProblem(const HeaderFields& fields) {
    if (fields.width < 0) {
        return BitmapRefusal{Reason::kNegativeWidth, fields.width};
    }
    if (fields.width == 0) {
        return BitmapRefusal{Reason::kZeroWidth};
    }
    if (fields.height == 0) {
        return BitmapRefusal{Reason::kZeroHeight};
    }
    const std::int64_t height = fields.height < 0 ? -fields.height : fields.height;
    if (!CarrierImage::SizeFits(fields.width, height)) {
        return BitmapRefusal{Reason::kTooLarge, fields.width, height};
    }
    return std::nullopt;
}

PixelEncoding EncodingOf(const HeaderFields& fields) {
    switch (fields.compression) {
        case kRle8:
            return PixelEncoding::kRle8;
        case kRle4:
            return PixelEncoding::kRle4;
        case kBitFields:
        case kAlphaBitFields:
            return PixelEncoding::kBitFields;
        default:
            break;
    }
    switch (fields.bitsPerPixel) {
        case 16:
        case 32:
            return PixelEncoding::kBitFields;
        case 24:
            return PixelEncoding::kBgr24;
        default:
            return PixelEncoding::kIndexed;
    }
}

bool HasMaskFields(const HeaderFields& fields) {
    return fields.compression == kBitFields || fields.compression == kAlphaBitFields;
}

// How many bytes of masks follow the header: only a 40-byte header keeps them outside.
std::uint64_t MaskBytesAfterHeader(const HeaderFields& fields) {
    if (!HasMaskFields(fields) || fields.headerSize != 40) {
        return 0;
    }
    return fields.compression == kAlphaBitFields ? 16 : 12;
}

// The masks lie 40 bytes into the header, or right after a 40-byte header, which is
// the same place. The caller has checked that they are inside the file.
ChannelMasks ReadMasks(const HeaderFields& fields, const std::uint8_t* header) {
    if (!HasMaskFields(fields)) {
        return fields.bitsPerPixel == 16 ? kMasks555 : kMasks888;
    }
    const bool alphaToo = fields.headerSize >= 56 ||
                          (fields.headerSize == 40 && fields.compression == kAlphaBitFields);
    return {LoadLittle32(header + 40), LoadLittle32(header + 44), LoadLittle32(header + 48),
            alphaToo ? LoadLittle32(header + 52) : 0};
}

// How many entries the colour table has, or why the count is wrong. Pictures of more
// than 8 bits per pixel may carry a table that no pixel uses.
std::optional<BitmapRefusal> CountColourTable(const HeaderFields& fields, std::uint64_t tableStart,
                                              std::uint64_t pixelOffset, std::uint64_t& entries) {
    entries = fields.coloursUsed;
    if (fields.bitsPerPixel > 8) {
        return std::nullopt;
    }
    const std::uint64_t mostEntries = std::uint64_t{1} << fields.bitsPerPixel;
    if (fields.headerSize == kCoreHeaderBytes) {
        // The core header has no count: the table fills the room before the pixels.
        const std::uint64_t room = pixelOffset > tableStart ? pixelOffset - tableStart : 0;
        entries = std::min(mostEntries, room / 3);
    } else if (entries == 0) {
        entries = mostEntries;
    } else if (entries > mostEntries) {
        return BitmapRefusal{Reason::kColourTableTooLarge, static_cast<std::int64_t>(entries),
                             fields.bitsPerPixel};
    }
    if (entries == 0) {
        return BitmapRefusal{Reason::kNoColourTable};
    }
    return std::nullopt;
}

// Reads the parts of a bitmap in the order they lie in the file, each checked against
// what came before it and against the file's size. A check that fails gives its
// refusal, and the later parts are not read.
class LayoutReader {
  public:
    using Check = std::optional<BitmapRefusal> (LayoutReader::*)();

    // `file` holds the whole file, or at least its first kBitmapHeadBytes bytes.
    LayoutReader(std::span<const std::uint8_t> file, std::uint64_t fileSize)
        : file_(file), fileSize_(fileSize) {}

    // The signature, where the pixels start, and the size of the header that follows.
    std::optional<BitmapRefusal> CheckFileHeader() {
        if (fileSize_ < 2 || file_[0] != 'B' || file_[1] != 'M') {
            return BitmapRefusal{Reason::kNotABitmap};
        }
        if (fileSize_ < kFileHeaderBytes + 4) {
            return BitmapRefusal{Reason::kEndsInsideHeader};
        }
        pixelOffset_ = LoadLittle32(file_.data() + 10);
        headerSize_ = LoadLittle32(file_.data() + kFileHeaderBytes);
        return std::nullopt;
    }

    // The core or info header: its size, the colour planes, the compression and bit
    // depth, the picture's size and its row order.
    std::optional<BitmapRefusal> CheckInfoHeader() {
        if (!IsKnownHeaderSize(headerSize_)) {
            return BitmapRefusal{Reason::kUnknownHeaderSize, headerSize_};
        }
        if (fileSize_ < kFileHeaderBytes + headerSize_) {
            return BitmapRefusal{Reason::kEndsInsideHeader};
        }
        fields_ = ReadHeaderFields(Header(), headerSize_);
        if (fields_.planes != 1) {
            return BitmapRefusal{Reason::kPlanesNotOne, fields_.planes};
        }
        if (auto problem = CompressionProblem(fields_)) {
            return problem;
        }
        if (auto problem = DimensionProblem(fields_)) {
            return problem;
        }
        layout_.width = static_cast<std::int32_t>(fields_.width);
        layout_.topDown = fields_.height < 0;
        layout_.height =
            static_cast<std::int32_t>(layout_.topDown ? -fields_.height : fields_.height);
        layout_.bitsPerPixel = static_cast<int>(fields_.bitsPerPixel);
        layout_.encoding = EncodingOf(fields_);
        if (RunLength() && layout_.topDown) {
            return BitmapRefusal{Reason::kCompressedTopDown};
        }
        return std::nullopt;
    }

    // The colour masks, inside the header or right after a 40-byte one; the pixels start
    // after them.
    std::optional<BitmapRefusal> CheckMasks() {
        tableStart_ = kFileHeaderBytes + headerSize_ + MaskBytesAfterHeader(fields_);
        if (tableStart_ > fileSize_) {
            return BitmapRefusal{Reason::kEndsInsideHeader};
        }
        if (pixelOffset_ < tableStart_) {
            return BitmapRefusal{Reason::kPixelsInsideHeader};
        }
        if (layout_.encoding != PixelEncoding::kBitFields) {
            return std::nullopt;
        }
        layout_.masks = ReadMasks(fields_, Header());
        return MaskProblem(layout_.masks, layout_.bitsPerPixel);
    }

    // The colour table: its count of entries, inside the file and before the pixels.
    std::optional<BitmapRefusal> CheckColourTable() {
        std::uint64_t entries = 0;
        if (auto problem = CountColourTable(fields_, tableStart_, pixelOffset_, entries)) {
            return problem;
        }
        const std::uint64_t entryBytes = headerSize_ == kCoreHeaderBytes ? 3 : 4;
        const std::uint64_t tableEnd = tableStart_ + entries * entryBytes;
        if (tableEnd > fileSize_) {
            return BitmapRefusal{Reason::kEndsInsideColourTable};
        }
        if (pixelOffset_ < tableEnd) {
            return BitmapRefusal{Reason::kPixelsInsideColourTable};
        }
        if (layout_.bitsPerPixel <= 8) {
            layout_.paletteSize = static_cast<std::uint32_t>(entries);
            for (std::uint64_t i = 0; i < entries; ++i) {
                const std::uint8_t* entry = file_.data() + tableStart_ + i * entryBytes;
                layout_.palette[i] = ColourOf(entry[2], entry[1], entry[0]);
            }
        }
        return std::nullopt;
    }

    // The pixels: run-length data up to the end of the file, or every row, padded to four
    // bytes.
    std::optional<BitmapRefusal> CheckPixelSpan() {
        if (pixelOffset_ >= fileSize_) {
            return BitmapRefusal{Reason::kEndsBeforePixels};
        }
        layout_.pixelOffset = pixelOffset_;
        const bool wholeFile = file_.size() == fileSize_;
        if (RunLength()) {
            if (wholeFile) {
                layout_.pixels = file_.subspan(static_cast<std::size_t>(pixelOffset_));
            }
            return std::nullopt;
        }
        const std::uint64_t rowBits =
            static_cast<std::uint64_t>(layout_.width) * fields_.bitsPerPixel;
        const std::uint64_t rowBytes = (rowBits + 31) / 32 * 4;
        const std::uint64_t neededBytes = rowBytes * static_cast<std::uint64_t>(layout_.height);
        if (neededBytes > fileSize_ - pixelOffset_) {
            return BitmapRefusal{Reason::kEndsBeforePixels};
        }
        layout_.rowBytes = static_cast<std::size_t>(rowBytes);
        if (wholeFile) {
            layout_.pixels = file_.subspan(static_cast<std::size_t>(pixelOffset_),
                                           static_cast<std::size_t>(neededBytes));
        }
        return std::nullopt;
    }

    const BitmapLayout& Layout() const { return layout_; }

  private:
    const std::uint8_t* Header() const { return file_.data() + kFileHeaderBytes; }
    bool RunLength() const {
        return layout_.encoding == PixelEncoding::kRle8 || layout_.encoding == PixelEncoding::kRle4;
    }

    std::span<const std::uint8_t> file_;
    std::uint64_t fileSize_ = 0;
    std::uint64_t pixelOffset_ = 0;
    std::uint32_t headerSize_ = 0;
    HeaderFields fields_;
    std::uint64_t tableStart_ = 0;
    BitmapLayout layout_;
};

}  // namespace

BitmapLayoutResult ReadBitmapLayout(std::span<const std::uint8_t> file) {
    return ReadBitmapHeaders(file, file.size());
}

BitmapLayoutResult ReadBitmapHeaders(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    if (head.size() > fileSize || (head.size() < fileSize && head.size() < kBitmapHeadBytes)) {
        fileSize = head.size();  // too short a head: no check may read past it
    }
    LayoutReader reader(head, fileSize);
    for (const LayoutReader::Check check :
         {&LayoutReader::CheckFileHeader, &LayoutReader::CheckInfoHeader, &LayoutReader::CheckMasks,
          &LayoutReader::CheckColourTable, &LayoutReader::CheckPixelSpan}) {
        if (auto refusal = (reader.*check)()) {
            return {std::nullopt, *refusal};
        }
    }
    return {reader.Layout(), {}};
}

}  // namespace zarventa
