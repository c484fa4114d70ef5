/*
 * Checks carrier sizes, builds carriers and gives row views onto their pixels. SizeFits rejects
 * negative sides, sides above INT32_MAX, and more pixels than kMaxBytes / sizeof(Colour);
 * CheckSize turns a rejection into std::length_error. The constructor fills every pixel, while
 * ForOverwrite relies on UnsetAllocator so that resize leaves the pixels unset.
 */
#include "codec/carrier_image.h"

#include <stdexcept>

namespace zarventa {

bool CarrierImage::SizeFits(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX) {
        return false;
    }
    // Both sides are at most INT32_MAX, so their product fits in 64 bits. With a 4-byte Colour the
    // limit is 268435456 pixels, for example 16384 x 16384.
    const auto pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    return pixels <= kMaxBytes / sizeof(Colour);
}

void CarrierImage::CheckSize(std::int64_t width, std::int64_t height) {
    if (!SizeFits(width, height)) {
        throw std::length_error("carrier size out of range");
    }
}

CarrierImage::CarrierImage(std::int32_t width, std::int32_t height, Colour fill)
    : width_(width), height_(height) {
    // The check runs before assign, so an oversized carrier throws before any memory is allocated.
    CheckSize(width, height);
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

CarrierImage CarrierImage::ForOverwrite(std::int32_t width, std::int32_t height) {
    CheckSize(width, height);
    CarrierImage carrier;
    carrier.width_ = width;
    carrier.height_ = height;
    // resize calls UnsetAllocator::construct with no arguments, which default-initialises each
    // Colour and so leaves it unset.
    carrier.pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return carrier;
}

// y must lie from 0 to Height() - 1; the row starts at y x Width() and is Width() pixels long.
std::span<Colour> CarrierImage::Row(std::int32_t y) {
    return std::span<Colour>(pixels_).subspan(Offset(0, y), static_cast<std::size_t>(width_));
}

std::span<const Colour> CarrierImage::Row(std::int32_t y) const {
    return std::span<const Colour>(pixels_).subspan(Offset(0, y), static_cast<std::size_t>(width_));
}

}  // namespace zarventa
