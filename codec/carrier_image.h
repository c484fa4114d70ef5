#pragma once

// The carrier: a plain image of 0x00BBGGRR pixels, row by row from the top-left
// corner. Reads outside the image give the invalid colour; writes outside change
// nothing.

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "codec/huge_pages.h"
#include "codec/pixel_access.h"

namespace zarventa {

inline constexpr Colour kInvalidColour = 0xFFFFFFFFu;

constexpr Colour ColourOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Colour{red} | (Colour{green} << 8) | (Colour{blue} << 16);
}
constexpr std::uint8_t RedOf(Colour colour) {
    return static_cast<std::uint8_t>(colour);
}
constexpr std::uint8_t GreenOf(Colour colour) {
    return static_cast<std::uint8_t>(colour >> 8);
}
constexpr std::uint8_t BlueOf(Colour colour) {
    return static_cast<std::uint8_t>(colour >> 16);
}

class CarrierImage final : public PixelAccess {
  public:
    // The largest carrier we hold in memory: 1 GiB of pixels.
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{1} << 30;

    CarrierImage() = default;
    // Throws std::length_error when the size is negative or exceeds kMaxBytes.
    CarrierImage(std::int32_t width, std::int32_t height, Colour fill = 0);

    // A carrier whose pixels have no defined colour yet, for a picture reader that
    // writes every pixel before anything reads one: it spares filling the memory twice.
    // Throws like the constructor.
    static CarrierImage ForOverwrite(std::int32_t width, std::int32_t height);

    static bool SizeFits(std::int64_t width, std::int64_t height);

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    bool Contains(std::int64_t x, std::int64_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    Colour ColourAt(std::int64_t x, std::int64_t y) const {
        return Contains(x, y) ? pixels_[Offset(x, y)] : kInvalidColour;
    }
    void SetColour(std::int64_t x, std::int64_t y, Colour colour) {
        if (Contains(x, y)) {
            pixels_[Offset(x, y)] = colour;
        }
    }

    std::span<Colour> Row(std::int32_t y);
    std::span<const Colour> Row(std::int32_t y) const;
    std::span<const Colour> Pixels() const { return pixels_; }
    // Pixel i counted row by row from the top-left corner; i must be below Width() x Height().
    Colour ColourAtIndex(std::uint64_t index) const override {
        return pixels_[static_cast<std::size_t>(index)];
    }
    void SetColourAtIndex(std::uint64_t index, Colour colour) override {
        pixels_[static_cast<std::size_t>(index)] = colour;
    }

    friend bool operator==(const CarrierImage& a, const CarrierImage& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
    }

  private:
    // Leaves pixels that resize() adds unset instead of zeroed; assign() still fills. A
    // large picture is given huge pages.
    template <typename T>
    struct UnsetAllocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = UnsetAllocator<U>;
        };
        UnsetAllocator() = default;
        template <typename U>
        UnsetAllocator(const UnsetAllocator<U>&) noexcept {}

        T* allocate(std::size_t count) {
            T* const place = std::allocator<T>::allocate(count);
            AdviseHugePages(place, count * sizeof(T));
            return place;
        }

        template <typename U>
        void construct(U* place) noexcept {
            ::new (static_cast<void*>(place)) U;
        }
        template <typename U, typename... Args>
        void construct(U* place, Args&&... args) {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    };

    static void CheckSize(std::int64_t width, std::int64_t height);

    std::size_t Offset(std::int64_t x, std::int64_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<Colour, UnsetAllocator<Colour>> pixels_;
};

}  // namespace zarventa
