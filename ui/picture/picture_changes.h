#pragma once

// What the commands changed in the picture since it was last opened or saved. The
// Encode command announces each pixel before it writes it; the first time a pixel is
// announced its colour is kept. The record never copies the picture: it costs one bit
// per pixel once something is written, and eight bytes per written pixel.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/carrier_image.h"

namespace zarventa {

// How far the picture now differs from the reference, over all pixels and channels.
struct ChangeFigures {
    std::uint64_t changedPixels = 0;
    // The largest difference of one channel of one pixel, 0 to 255.
    int largestChannelChange = 0;
    // 10 log10(255^2 / MSE), the mean over width x height x 3 channel values; infinite
    // when nothing changed.
    double psnr = 0;
    friend bool operator==(const ChangeFigures&, const ChangeFigures&) = default;
};

class PictureChanges {
  public:
    // The picture as it is now becomes the reference.
    void Reset();

    // Pixel `index` of `carrier` is about to be written; its first write since the last
    // Reset keeps its colour.
    void BeforeWrite(const CarrierImage& carrier, std::size_t index);

    ChangeFigures Figures(const CarrierImage& carrier) const;

    // Whether any pixel of `carrier` now differs from the reference.
    bool Any(const CarrierImage& carrier) const;

    // Gives every written pixel of `carrier` its colour in the reference back, and takes
    // the picture so restored as the reference.
    void Revert(CarrierImage& carrier);

    // Calls `visit(x, y)` for every pixel whose colour now differs from the reference.
    template <typename Visit>
    void ForEachChangedPixel(const CarrierImage& carrier, Visit&& visit) const {
        const auto width = static_cast<std::uint32_t>(carrier.Width());
        for (const Original& original : originals_) {
            if (carrier.ColourAtIndex(original.index) != original.colour) {
                visit(static_cast<std::int32_t>(original.index % width),
                      static_cast<std::int32_t>(original.index / width));
            }
        }
    }

  private:
    struct Original {
        // A carrier holds at most kMaxBytes / 4 = 2^28 pixels.
        std::uint32_t index = 0;
        Colour colour = 0;
    };
    static_assert(CarrierImage::kMaxBytes / sizeof(Colour) <= UINT32_MAX);

    std::vector<Original> originals_;
    // One bit per pixel: announced since the last Reset. Empty until the first write.
    std::vector<std::uint64_t> announced_;
};

}  // namespace zarventa
