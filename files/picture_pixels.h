#pragma once

// A picture opened for a walk over its pixels. A bitmap whose pixels can be read one by
// one (ReadsPixelByPixel) stays in its file, and only the pixels that the walk visits
// are read; any other picture is loaded whole, as LoadPictureFile loads it. Both give the
// same pixels and the same refusals in the same words.

#include <optional>
#include <string>
#include <variant>

#include "bitmap/bitmap_pixel_file.h"
#include "codec/carrier_image.h"
#include "files/file_result.h"
#include "files/other_picture_formats.h"
#include "files/picture_losses.h"

namespace zarventa {

class PicturePixels {
  public:
    explicit PicturePixels(CarrierImage carrier, PictureLosses losses = {})
        : pixels_(std::move(carrier)), losses_(losses) {}
    explicit PicturePixels(BitmapPixelFile file) : pixels_(std::move(file)) {}

    PixelAccess& Pixels();
    // The whole picture, when it was loaded; nothing when it is read from its file.
    const CarrierImage* Loaded() const { return std::get_if<CarrierImage>(&pixels_); }
    CarrierImage* Loaded() { return std::get_if<CarrierImage>(&pixels_); }
    const BitmapPixelFile* File() const { return std::get_if<BitmapPixelFile>(&pixels_); }
    // Why a pixel could not be read from the file, once one could not.
    std::optional<std::string> Failure() const;
    // What the loaded picture's file held that saving drops.
    const PictureLosses& Losses() const { return losses_; }

  private:
    std::variant<CarrierImage, BitmapPixelFile> pixels_;
    PictureLosses losses_;
};

enum class PixelsFor {
    kReading,  // decode and capacity: any bitmap that ReadsPixelByPixel takes stays in its file
    kCopying,  // encode: only a bitmap that holds the rows our writer writes (HoldsEncodedRows)
    kWhole,    // every picture loaded whole
};

// Opens the file by the bytes of its name; `other` reads the formats other than bitmaps,
// when a picture needs it. What went wrong is said as LoadPictureFile says it.
FileResult<PicturePixels> OpenPicturePixels(const std::string& path, PixelsFor purpose,
                                            const OtherFormatsSource& other);

}  // namespace zarventa
