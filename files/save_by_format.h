#pragma once

// Saving a picture in a chosen format: by the writer (picture_formats.h), or by the
// output-name rule (output_name.h) for a name carried as Qt's text. Each writer is
// reached through here, the picture module's too.

#include <QIODevice>
#include <QString>

#include "codec/carrier_image.h"
#include "files/output_name.h"
#include "files/picture_file.h"

namespace zarventa {

FileResult<SavedFormat> OutputFormatForName(const QString& path);

// Writes the carrier to `path` in the format that its name chooses, through an atomic
// replace; a refused name writes nothing.
FileOutcome SavePicture(const CarrierImage& carrier, const QString& path);

// Writes the carrier to `path` with the writer, through an atomic replace.
FileOutcome SaveWith(SavedFormat writer, const CarrierImage& carrier, const QString& path);

// Writes the carrier to an open device with the writer (a pipe, say), as it goes.
FileOutcome WriteWith(SavedFormat writer, const CarrierImage& carrier, QIODevice& device);

}  // namespace zarventa
