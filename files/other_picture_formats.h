#pragma once

// Picture formats other than bitmaps, which need Qt's readers: the programs that can do
// without Qt find them only when a picture needs them.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "codec/carrier_image.h"

namespace zarventa {

struct OtherPictureRead {
    std::optional<CarrierImage> carrier;
    std::string error;  // when there is no carrier: why, in lower case without a full stop
};

class OtherPictureFormats {
  public:
    virtual ~OtherPictureFormats() = default;
    // Reads the whole file's bytes as PNG, JPEG or PBM/PGM/PPM.
    virtual OtherPictureRead Read(std::span<const std::uint8_t> bytes) const = 0;
};

// The readers, or why they cannot be had.
struct OtherFormatsLookup {
    const OtherPictureFormats* formats = nullptr;
    std::string error;
};

// Called only when a picture turns out to be no bitmap.
using OtherFormatsSource = std::function<OtherFormatsLookup()>;

}  // namespace zarventa
