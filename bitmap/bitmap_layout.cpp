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

BitmapLayoutResult Refuse(BitmapRefusal why) {
    return {std::nullopt, why};
}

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

}  // namespace

BitmapLayoutResult ReadBitmapLayout(std::span<const std::uint8_t> file) {
    const std::uint64_t fileSize = file.size();
    if (fileSize < 2 || file[0] != 'B' || file[1] != 'M') {
        return Refuse({Reason::kNotABitmap});
    }
    if (fileSize < kFileHeaderBytes + 4) {
        return Refuse({Reason::kEndsInsideHeader});
    }
    const std::uint64_t pixelOffset = LoadLittle32(file.data() + 10);
    const std::uint32_t headerSize = LoadLittle32(file.data() + kFileHeaderBytes);
    if (!IsKnownHeaderSize(headerSize)) {
        return Refuse({Reason::kUnknownHeaderSize, headerSize});
    }
    if (fileSize < kFileHeaderBytes + headerSize) {
        return Refuse({Reason::kEndsInsideHeader});
    }
    const std::uint8_t* header = file.data() + kFileHeaderBytes;
    const HeaderFields fields = ReadHeaderFields(header, headerSize);

    if (fields.planes != 1) {
        return Refuse({Reason::kPlanesNotOne, fields.planes});
    }
    if (auto problem = CompressionProblem(fields)) {
        return Refuse(*problem);
    }
    if (auto problem = DimensionProblem(fields)) {
        return Refuse(*problem);
    }

    BitmapLayout layout;
    layout.width = static_cast<std::int32_t>(fields.width);
    layout.topDown = fields.height < 0;
    layout.height = static_cast<std::int32_t>(layout.topDown ? -fields.height : fields.height);
    layout.bitsPerPixel = static_cast<int>(fields.bitsPerPixel);
    layout.encoding = EncodingOf(fields);
    const bool runLength =
        layout.encoding == PixelEncoding::kRle8 || layout.encoding == PixelEncoding::kRle4;
    if (runLength && layout.topDown) {
        return Refuse({Reason::kCompressedTopDown});
    }

    const std::uint64_t tableStart = kFileHeaderBytes + headerSize + MaskBytesAfterHeader(fields);
    if (tableStart > fileSize) {
        return Refuse({Reason::kEndsInsideHeader});
    }
    if (pixelOffset < tableStart) {
        return Refuse({Reason::kPixelsInsideHeader});
    }
    if (layout.encoding == PixelEncoding::kBitFields) {
        layout.masks = ReadMasks(fields, header);
        if (auto problem = MaskProblem(layout.masks, layout.bitsPerPixel)) {
            return Refuse(*problem);
        }
    }

    std::uint64_t tableEntries = 0;
    if (auto problem = CountColourTable(fields, tableStart, pixelOffset, tableEntries)) {
        return Refuse(*problem);
    }
    const std::uint64_t entryBytes = headerSize == kCoreHeaderBytes ? 3 : 4;
    const std::uint64_t tableEnd = tableStart + tableEntries * entryBytes;
    if (tableEnd > fileSize) {
        return Refuse({Reason::kEndsInsideColourTable});
    }
    if (pixelOffset < tableEnd) {
        return Refuse({Reason::kPixelsInsideColourTable});
    }
    if (pixelOffset >= fileSize) {
        return Refuse({Reason::kEndsBeforePixels});
    }
    if (layout.bitsPerPixel <= 8) {
        layout.paletteSize = static_cast<std::uint32_t>(tableEntries);
        for (std::uint64_t i = 0; i < tableEntries; ++i) {
            const std::uint8_t* entry = file.data() + tableStart + i * entryBytes;
            layout.palette[i] = ColourOf(entry[2], entry[1], entry[0]);
        }
    }

    const auto pixelBytes = file.subspan(static_cast<std::size_t>(pixelOffset));
    if (runLength) {
        layout.pixels = pixelBytes;
        return {layout, {}};
    }
    const std::uint64_t rowBits = static_cast<std::uint64_t>(layout.width) * fields.bitsPerPixel;
    const std::uint64_t rowBytes = (rowBits + 31) / 32 * 4;
    const std::uint64_t neededBytes = rowBytes * static_cast<std::uint64_t>(layout.height);
    if (neededBytes > pixelBytes.size()) {
        return Refuse({Reason::kEndsBeforePixels});
    }
    layout.rowBytes = static_cast<std::size_t>(rowBytes);
    layout.pixels = pixelBytes.first(static_cast<std::size_t>(neededBytes));
    return {layout, {}};
}

}  // namespace zarventa
