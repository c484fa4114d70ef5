#pragma once

// How the walk reaches the carrier's pixels: by running index, counted row by row from
// the top-left corner. The in-memory carrier is one implementation; a bitmap file read
// and patched in place is another, so that a walk over a large picture touches only the
// pixels it visits.

#include <cstdint>

namespace zarventa {

using Colour = std::uint32_t;

class PixelAccess {
  public:
    PixelAccess() = default;
    PixelAccess(const PixelAccess&) = default;
    PixelAccess(PixelAccess&&) = default;
    PixelAccess& operator=(const PixelAccess&) = default;
    PixelAccess& operator=(PixelAccess&&) = default;
    virtual ~PixelAccess() = default;

    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    // Pixel `index`, which must be below Width() x Height(), as 0x00BBGGRR.
    virtual Colour ColourAtIndex(std::uint64_t index) const = 0;
    virtual void SetColourAtIndex(std::uint64_t index, Colour colour) = 0;
};

}  // namespace zarventa
