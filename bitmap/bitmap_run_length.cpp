/*
 * Decodes run-length bitmap data (8-bit or 4-bit indexes) by walking its two-byte commands through
 * a ByteWindow and handing each run or literal stretch that lands inside the picture to a sink.
 * One sink only records the largest colour index, so the data can be checked before the carrier
 * exists; the other writes palette colours into the carrier, turning the walk's bottom-counted
 * rows into carrier rows. The walk stops at end-of-picture, or refuses data that ends early,
 * places pixels past the last row or the padded row end, or jumps out of the picture. Decode
 * ignores refusals and reports only read errors, so it relies on Check having accepted the same
 * data.
 */
#include "bitmap/bitmap_run_length.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace zarventa {
namespace {

using Reason = BitmapRefusalReason;

// The escape and end-of-line codes are both zero but sit in different bytes: a count byte of 0
// escapes, and a value byte of 0 after it ends the line.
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
        // A 4-bit run alternates the high and low nibble: the value 0x3A gives indexes 3, 10, 3,
        // 10 and so on.
        return (i % 2 == 0) ? value >> 4 : value & 0x0Fu;
    }
}

// Colour index i of a literal stretch of 8-bit indexes or of packed 4-bit ones.
template <int kBits>
std::uint32_t LiteralIndex(const std::uint8_t* bytes, std::uint32_t i) {
    if constexpr (kBits == 8) {
        return bytes[i];
    } else {
        // Packed indexes put index i in byte i/2, high nibble first: i = 3 reads the low nibble of
        // byte 1.
        return RunIndex<4>(bytes[i / 2], i);
    }
}

// Walks the data and hands every run and literal stretch to the sink, at column x of
// row y counted from the bottom. Stops at the end of the picture or at the first fault.
template <int kBits, typename Sink>
class RunLengthWalk {
  public:
    // With width 5, paddedWidth is 8 for both depths: 4-bit gives (20 + 31) / 32 * 32 / 4 = 8, and
    // 8-bit gives (40 + 31) / 32 * 32 / 8 = 8.
    RunLengthWalk(const BitmapLayout& layout, ByteWindow& data, Sink& sink)
        : data_(data),
          width_(layout.width),
          height_(layout.height),
          // Some writers (ImageMagick among them) encode each row with its padding to four
          // bytes, so runs may reach into the padding; what lies there is dropped.
          paddedWidth_((width_ * kBits + 31) / 32 * 32 / kBits),
          sink_(sink) {}

    // Only an end-of-picture command ends the walk without a refusal; data that runs out first is
    // refused, even when every row was filled.
    std::optional<BitmapRefusal> Walk() {
        for (;;) {
            if (!data_.Ensure(2)) {
                return BitmapRefusal{Reason::kEndsInsideCompressedPixels};
            }
            const std::uint8_t count = data_.Here()[0];
            const std::uint8_t value = data_.Here()[1];
            // The command is skipped before dispatch, so Jump and Literal find their own bytes at
            // Here().
            data_.Skip(2);
            std::optional<BitmapRefusal> problem;
            if (count != kEscape) {
                problem = Run(count, value);
            } else if (value == kEndOfPicture) {
                return std::nullopt;
            } else if (value == kEndOfLine) {
                problem = EndOfLine();
            } else if (value == kJump) {
                problem = Jump();
            } else {
                problem = Literal(value);
            }
            if (problem) {
                return problem;
            }
        }
    }

  private:
    // How many of `count` pixels from x lie inside the picture's width.
    std::uint32_t Shown(std::uint32_t count) const {
        // x may already lie past the width, inside the padding, so the difference is clamped at 0:
        // width 5, x 3, count 4 shows 2 pixels; x 6 shows none.
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(width_ - x_, 0, count));
    }

    // Where `pixels` more pixels would go on the current row, if anywhere.
    std::optional<BitmapRefusal> PlaceProblem(std::uint32_t pixels) const {
        // y reaches the height after an end-of-line or a jump off the last row; no pixels may
        // follow then.
        if (y_ >= height_) {
            return BitmapRefusal{Reason::kCompressedPixelsPastPicture};
        }
        if (x_ + pixels > paddedWidth_) {
            return BitmapRefusal{Reason::kRunPastRowEnd};
        }
        return std::nullopt;
    }

    std::optional<BitmapRefusal> Run(std::uint8_t count, std::uint8_t value) {
        if (auto problem = PlaceProblem(count)) {
            return problem;
        }
        if (const std::uint32_t inside = Shown(count); inside > 0) {
            sink_.Run(x_, y_, inside, value);
        }
        // x advances by the whole count, hidden padding pixels included, so the next command
        // starts where the data says.
        x_ += count;
        return std::nullopt;
    }

    std::optional<BitmapRefusal> EndOfLine() {
        // An end-of-line on the last row is allowed and moves y to the height; a second one is
        // refused.
        if (y_ >= height_) {
            return BitmapRefusal{Reason::kCompressedPixelsPastPicture};
        }
        x_ = 0;
        ++y_;
        return std::nullopt;
    }

    std::optional<BitmapRefusal> Jump() {
        if (!data_.Ensure(2)) {
            return BitmapRefusal{Reason::kEndsInsideCompressedPixels};
        }
        // Both jump offsets are unsigned bytes, so jumps only move right and up.
        x_ += data_.Here()[0];
        y_ += data_.Here()[1];
        data_.Skip(2);
        // A jump may land anywhere on a row up to its end (x equal to the width), or exactly at
        // the start of the row just past the picture; for example, x 3 on the last row with
        // offsets (0, 1) is refused because x is not 0.
        if (!((y_ < height_ && x_ <= width_) || (y_ == height_ && x_ == 0))) {
            return BitmapRefusal{Reason::kJumpLeavesPicture};
        }
        return std::nullopt;
    }

    std::optional<BitmapRefusal> Literal(std::uint32_t pixels) {
        // The value byte, 3 to 255 here, is the pixel count; 5 packed 4-bit pixels take 3 bytes
        // and are padded to 4.
        const std::size_t bytes = kBits == 8 ? pixels : (pixels + 1) / 2;
        const std::size_t padded = bytes + bytes % 2;  // stretches keep 16-bit alignment
        // The bytes are ensured before the placement check, so a stretch cut short by the file's
        // end is refused as ending early.
        if (!data_.Ensure(padded)) {
            return BitmapRefusal{Reason::kEndsInsideCompressedPixels};
        }
        if (auto problem = PlaceProblem(pixels)) {
            return problem;
        }
        if (const std::uint32_t inside = Shown(pixels); inside > 0) {
            // The sink reads only the first `inside` indexes from Here(); the bytes are skipped
            // after it has read them.
            sink_.Literal(x_, y_, inside, data_.Here());
        }
        x_ += pixels;
        data_.Skip(padded);
        return std::nullopt;
    }

    ByteWindow& data_;
    std::int64_t width_;
    std::int64_t height_;
    std::int64_t paddedWidth_;
    Sink& sink_;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
};

// The walk over the data as `read` gives it from the layout's pixel offset to `end`.
template <int kBits, typename Sink>
std::optional<BitmapRefusal> WalkRunLength(const BitmapLayout& layout, const FileBytesReader& read,
                                           std::uint64_t end, Sink& sink, int& readError) {
    ByteWindow data(read, layout.pixelOffset, end);
    auto problem = RunLengthWalk<kBits, Sink>(layout, data, sink).Walk();
    // The read error is taken after the walk, so a failed read can be told apart from data that
    // truly ends.
    readError = data.ReadError();
    return problem;
}

// Runs repeat at most two distinct indexes (one 8-bit, or two alternating 4-bit), so Run looks at
// no more than the first two.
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

// Indexes are at most 255, so they always fall inside the 256-entry palette; x plus count stays
// within the width because the walk clips with Shown.
template <int kBits>
struct CarrierSink {
    CarrierImage& carrier;
    const std::array<Colour, 256>& palette;

    Colour* At(std::int64_t x, std::int64_t y) {
        // Walk row 0 is the carrier's last row: y = 0 maps to Height() - 1.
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
RunLengthCheck Check(const BitmapLayout& layout, const FileBytesReader& read, std::uint64_t end) {
    LargestIndexSink<kBits> sink;
    RunLengthCheck check;
    // The largest index is reported even when the walk was refused partway through.
    check.problem = WalkRunLength<kBits>(layout, read, end, sink, check.readError);
    check.largestIndex = sink.largest;
    return check;
}

template <int kBits>
int Decode(const BitmapLayout& layout, const FileBytesReader& read, std::uint64_t end,
           CarrierImage& carrier) {
    CarrierSink<kBits> sink{carrier, layout.palette};
    int readError = 0;
    // The refusal is dropped here; only the read error comes back.
    WalkRunLength<kBits>(layout, read, end, sink, readError);
    return readError;
}

}  // namespace

RunLengthCheck CheckRunLengthPixels(const BitmapLayout& layout, const FileBytesReader& read,
                                    std::uint64_t fileSize) {
    // Every encoding other than kRle8 is walked as 4-bit data.
    return layout.encoding == PixelEncoding::kRle8 ? Check<8>(layout, read, fileSize)
                                                   : Check<4>(layout, read, fileSize);
}

int DecodeRunLengthPixels(const BitmapLayout& layout, const FileBytesReader& read,
                          std::uint64_t fileSize, CarrierImage& carrier) {
    if (layout.encoding == PixelEncoding::kRle8) {
        return Decode<8>(layout, read, fileSize, carrier);
    }
    return Decode<4>(layout, read, fileSize, carrier);
}

}  // namespace zarventa
