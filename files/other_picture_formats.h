#pragma once

// Picture formats other than bitmaps, which need Qt's readers and Qt's PNG writer: the
// programs that can do without Qt find them only when a picture needs them.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "codec/carrier_image.h"
#include "files/file_result.h"

namespace zarventa {

class OtherPictureFormats {
  public:
    virtual ~OtherPictureFormats() = default;
    // Reads the whole file's bytes as PNG, JPEG or PBM/PGM/PPM.
    virtual FileResult<CarrierImage> Read(std::span<const std::uint8_t> bytes) const = 0;
    // Saves the carrier as a PNG at `path` (the bytes of its name) through an atomic
    // replace, read back before it replaces the file there.
    virtual FileOutcome SavePng(const CarrierImage& carrier, const std::string& path) const = 0;
    // Writes the carrier as a PNG to `fd` as it goes (a pipe, say).
    virtual FileOutcome WritePng(const CarrierImage& carrier, int fd) const = 0;
};

// The readers, or why they cannot be had; an empty lookup, without a reason, when no
// readers are offered at all.
using OtherFormatsLookup = FileResult<const OtherPictureFormats*>;

// Called only when a picture turns out to be no bitmap.
using OtherFormatsSource = std::function<OtherFormatsLookup()>;

}  // namespace zarventa
