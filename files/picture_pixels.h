#pragma once

// A picture opened for a walk over its pixels. A bitmap whose pixels can be read one by
// one (ReadsPixelByPixel) stays in its file, and only the pixels that the walk visits
// are read; any other picture is loaded whole, as LoadPicture loads it. Both give the
// same pixels and the same refusals in the same words.

#include <QString>
#include <optional>
#include <string>
#include <variant>

#include "bitmap/bitmap_pixel_file.h"
#include "codec/carrier_image.h"

namespace zarventa {

class PicturePixels {
  public:
    explicit PicturePixels(CarrierImage carrier) : pixels_(std::move(carrier)) {}
    explicit PicturePixels(BitmapPixelFile file) : pixels_(std::move(file)) {}

    PixelAccess& Pixels();
    // The whole picture, when it was loaded; nothing when it is read from its file.
    const CarrierImage* Loaded() const { return std::get_if<CarrierImage>(&pixels_); }
    const BitmapPixelFile* File() const { return std::get_if<BitmapPixelFile>(&pixels_); }
    // Why a pixel could not be read from the file, once one could not.
    std::optional<QString> Failure() const;

  private:
    std::variant<CarrierImage, BitmapPixelFile> pixels_;
};

struct PicturePixelsResult {
    std::optional<PicturePixels> pixels;
    // When there are no pixels: what went wrong, as LoadPicture says it.
    QString error;
};

enum class PixelsFor {
    kReading,  // decode and capacity: any bitmap that ReadsPixelByPixel takes stays in its file
    kCopying,  // encode: only a bitmap that holds the rows our writer writes (HoldsEncodedRows)
    kWhole,    // every picture loaded whole
};

// Opens the file by the bytes of its name.
PicturePixelsResult OpenPicturePixelsFile(const std::string& path, PixelsFor purpose);
// The same for a name carried as text (qt_file_name.h).
PicturePixelsResult OpenPicturePixels(const QString& path, PixelsFor purpose);

}  // namespace zarventa
