#pragma once

// Reads a fuzzer's input front to back: single bytes, runs of bytes, and small pictures
// whose pixels repeat the bytes that are left. Past the end every read gives zeros, so
// any input, even an empty one, decodes to something.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "codec/carrier_image.h"

namespace zarventa::fuzz {

class FuzzInput {
  public:
    explicit FuzzInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t Byte() { return next_ < bytes_.size() ? bytes_[next_++] : 0; }

    // Up to `count` bytes, fewer where the input ends.
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        const std::size_t taken = count < Remaining().size() ? count : Remaining().size();
        const std::span<const std::uint8_t> run = bytes_.subspan(next_, taken);
        next_ += taken;
        return run;
    }

    // `count` bytes as text, one character per byte (Latin-1).
    std::u16string Latin1(std::size_t count) {
        std::u16string text;
        for (const std::uint8_t byte : Bytes(count)) {
            text += static_cast<char16_t>(byte);
        }
        return text;
    }

    std::span<const std::uint8_t> Remaining() const { return bytes_.subspan(next_); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t next_ = 0;
};

// A width x height carrier whose pixels take red, green and blue from `colours`, three
// bytes a pixel, starting over at the first byte when they run out; black when empty.
inline CarrierImage PictureFromBytes(std::int32_t width, std::int32_t height,
                                     std::span<const std::uint8_t> colours) {
    CarrierImage carrier(width, height);
    if (colours.empty()) {
        return carrier;
    }
    std::size_t next = 0;
    const auto take = [&] {
        const std::uint8_t byte = colours[next];
        next = (next + 1) % colours.size();
        return byte;
    };
    for (std::int32_t y = 0; y < height; ++y) {
        for (Colour& colour : carrier.Row(y)) {
            const std::uint8_t red = take();
            const std::uint8_t green = take();
            const std::uint8_t blue = take();
            colour = ColourOf(red, green, blue);
        }
    }
    return carrier;
}

// Stops the program with a message when a property that the target checks fails, so
// that the fuzzer and the replay both report it as a crash.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void Check(bool holds, const char* what) {
    if (!holds) {
        Fail(what);
    }
}

}  // namespace zarventa::fuzz
