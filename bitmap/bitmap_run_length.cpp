#include "bitmap/bitmap_run_length.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace zarventa {
namespace {

using Reason = BitmapRefusalReason;

constexpr std::uint8_t kEscape = 0;
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfPicture = 1;
constexpr std::uint8_t kJump = 2;

// Colour index i of a run whose byte holds one 8-bit index or two alternating 4-bit ones.
template <int kBits>
std::uint32_t RunIndex(std::uint8_t value, std::uint32_t i) {
    if constexpr (kBits == 8) {
        return value;
    } else {
        return (i % 2 == 0) ? value >> 4 : value & 0x0Fu;
    }
}

// Colour index i of a literal stretch of 8-bit indexes or of packed 4-bit ones.
template <int kBits>
std::uint32_t LiteralIndex(const std::uint8_t* bytes, std::uint32_t i) {
    if constexpr (kBits == 8) {
        return bytes[i];
    } else {
        return RunIndex<4>(bytes[i / 2], i);
    }
}

// Walks the data and hands every run and literal stretch to the sink, at column x of
// row y counted from the bottom. Stops at the end of the picture or at the first fault.
template <int kBits, typename Sink>
std::optional<BitmapRefusal> WalkRunLength(const BitmapLayout& layout, Sink& sink) {
    const std::span<const std::uint8_t> data = layout.pixels;
    const std::int64_t width = layout.width;
    const std::int64_t height = layout.height;
    // Some writers (ImageMagick among them) encode each row with its padding to four
    // bytes, so runs may reach into the padding; what lies there is dropped.
    const std::int64_t paddedWidth = (width * kBits + 31) / 32 * 32 / kBits;
    std::size_t pos = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    // How many of `count` pixels from x lie inside the picture's width.
    const auto shown = [&](std::uint32_t count) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(width - x, 0, count));
    };
    const auto left = [&] { return data.size() - pos; };
    for (;;) {
        if (left() < 2) {
            return BitmapRefusal{Reason::kEndsInsideCompressedPixels};
        }
        const std::uint8_t count = data[pos];
        const std::uint8_t value = data[pos + 1];
        pos += 2;
        if (count != kEscape) {
            if (y >= height) {
                return BitmapRefusal{Reason::kCompressedPixelsPastPicture};
            }
            if (x + count > paddedWidth) {
                return BitmapRefusal{Reason::kRunPastRowEnd};
            }
            if (const std::uint32_t inside = shown(count); inside > 0) {
                sink.Run(x, y, inside, value);
            }
            x += count;
            continue;
        }
        switch (value) {
            case kEndOfLine:
                if (y >= height) {
                    return BitmapRefusal{Reason::kCompressedPixelsPastPicture};
                }
                x = 0;
                ++y;
                break;
            case kEndOfPicture:
                return std::nullopt;
            case kJump:
                if (left() < 2) {
                    return BitmapRefusal{Reason::kEndsInsideCompressedPixels};
                }
                x += data[pos];
                y += data[pos + 1];
                pos += 2;
                if (!((y < height && x <= width) || (y == height && x == 0))) {
                    return BitmapRefusal{Reason::kJumpLeavesPicture};
                }
                break;
            default: {
                const std::uint32_t pixels = value;
                const std::size_t bytes = kBits == 8 ? pixels : (pixels + 1) / 2;
                const std::size_t padded = bytes + bytes % 2;  // stretches keep 16-bit alignment
                if (left() < padded) {
                    return BitmapRefusal{Reason::kEndsInsideCompressedPixels};
                }
                if (y >= height) {
                    return BitmapRefusal{Reason::kCompressedPixelsPastPicture};
                }
                if (x + pixels > paddedWidth) {
                    return BitmapRefusal{Reason::kRunPastRowEnd};
                }
                if (const std::uint32_t inside = shown(pixels); inside > 0) {
                    sink.Literal(x, y, inside, data.data() + pos);
                }
                x += pixels;
                pos += padded;
                break;
            }
        }
    }
}

template <int kBits>
struct LargestIndexSink {
    std::uint32_t largest = 0;

    void Run(std::int64_t, std::int64_t, std::uint32_t count, std::uint8_t value) {
        for (std::uint32_t i = 0; i < count && i < 2; ++i) {
            largest = std::max(largest, RunIndex<kBits>(value, i));
        }
    }
    void Literal(std::int64_t, std::int64_t, std::uint32_t count, const std::uint8_t* bytes) {
        for (std::uint32_t i = 0; i < count; ++i) {
            largest = std::max(largest, LiteralIndex<kBits>(bytes, i));
        }
    }
};

template <int kBits>
struct CarrierSink {
    CarrierImage& carrier;
    const std::array<Colour, 256>& palette;

    Colour* At(std::int64_t x, std::int64_t y) {
        return carrier.Row(carrier.Height() - 1 - static_cast<std::int32_t>(y)).data() + x;
    }
    void Run(std::int64_t x, std::int64_t y, std::uint32_t count, std::uint8_t value) {
        Colour* target = At(x, y);
        for (std::uint32_t i = 0; i < count; ++i) {
            target[i] = palette[RunIndex<kBits>(value, i)];
        }
    }
    void Literal(std::int64_t x, std::int64_t y, std::uint32_t count, const std::uint8_t* bytes) {
        Colour* target = At(x, y);
        for (std::uint32_t i = 0; i < count; ++i) {
            target[i] = palette[LiteralIndex<kBits>(bytes, i)];
        }
    }
};

template <int kBits>
RunLengthCheck Check(const BitmapLayout& layout) {
    LargestIndexSink<kBits> sink;
    auto problem = WalkRunLength<kBits>(layout, sink);
    return {std::move(problem), sink.largest};
}

template <int kBits>
void Decode(const BitmapLayout& layout, CarrierImage& carrier) {
    CarrierSink<kBits> sink{carrier, layout.palette};
    WalkRunLength<kBits>(layout, sink);
}

}  // namespace

RunLengthCheck CheckRunLengthPixels(const BitmapLayout& layout) {
    return layout.encoding == PixelEncoding::kRle8 ? Check<8>(layout) : Check<4>(layout);
}

void DecodeRunLengthPixels(const BitmapLayout& layout, CarrierImage& carrier) {
    if (layout.encoding == PixelEncoding::kRle8) {
        Decode<8>(layout, carrier);
    } else {
        Decode<4>(layout, carrier);
    }
}

}  // namespace zarventa
