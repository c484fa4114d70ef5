#pragma once

// Picture formats other than bitmaps, which need Qt's readers and writers: the programs
// that can do without Qt find them only when a picture needs them. Which formats they
// are is told by picture_formats.h.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "codec/carrier_image.h"
#include "files/file_result.h"
#include "files/picture_formats.h"

namespace zarventa {

class OtherPictureFormats {
  public:
    virtual ~OtherPictureFormats() = default;
    // Reads the whole file's bytes in any format that picture_formats.h says is read.
    virtual FileResult<CarrierImage> Read(std::span<const std::uint8_t> bytes) const = 0;
    // Saves the carrier with the writer at `path` (the bytes of its name) through an
    // atomic replace, read back before it replaces the file there.
    virtual FileOutcome Save(const CarrierImage& carrier, SavedFormat writer,
                             const std::string& path) const = 0;
    // Writes the carrier with the writer to `fd` as it goes (a pipe, say).
    virtual FileOutcome Write(const CarrierImage& carrier, SavedFormat writer, int fd) const = 0;
};

// The readers, or why they cannot be had; an empty lookup, without a reason, when no
// readers are offered at all.
using OtherFormatsLookup = FileResult<const OtherPictureFormats*>;

// Called only when a picture turns out to be no bitmap.
using OtherFormatsSource = std::function<OtherFormatsLookup()>;

}  // namespace zarventa
