#pragma once

// Which format a picture is saved in, decided by the name it is saved under: ".png" (in
// any case) is written as PNG, a name of any other picture format is refused, because
// a lossy format would destroy the hidden message and the others are not written, and
// every other name is written as a bitmap.

#include <QString>
#include <optional>

#include "codec/carrier_image.h"
#include "files/picture_file.h"

namespace zarventa {

enum class SavedFormat { kBitmap, kPng };

struct OutputFormatChoice {
    // Nothing when the name is refused.
    std::optional<SavedFormat> format;
    // When refused: why, starting in lower case without a full stop.
    QString refusal;
};

OutputFormatChoice OutputFormatForName(const QString& path);

// Writes the carrier to `path` in the format that its name chooses, through an atomic
// replace; a refused name writes nothing.
PictureSaveResult SavePicture(const CarrierImage& carrier, const QString& path);

}  // namespace zarventa
