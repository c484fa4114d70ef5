#pragma once

// The output-name rule (output_name.h) for names carried as Qt's text, and saving by it.

#include <QString>

#include "codec/carrier_image.h"
#include "files/output_name.h"
#include "files/picture_file.h"

namespace zarventa {

FileResult<SavedFormat> OutputFormatForName(const QString& path);

// Writes the carrier to `path` in the format that its name chooses, through an atomic
// replace; a refused name writes nothing.
FileOutcome SavePicture(const CarrierImage& carrier, const QString& path);

}  // namespace zarventa
