#pragma once

// Picture files: any bitmap through our own strict reader, a few other formats through
// Qt's readers, and every save as a 24-bit bitmap through an atomic replace.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "codec/carrier_image.h"
#include "files/file_result.h"
#include "files/picture_file_load.h"  // LoadedPicture, kLargestPictureFileBytes
#include "files/posix_file.h"

namespace zarventa {

// LoadPictureFile of picture_file_load.h with Qt's readers for the other formats: opens
// the file by the bytes of its name, refuses one larger than kLargestPictureFileBytes, and one
// whose first bytes are those of no picture that can be opened, before reading the rest; reads a
// bitmap straight into its carrier, and goes on as LoadPictureFromBytes for the others. A file that
// changes while it is read is refused. With FileKinds::kRegularOnly, FIFOs and devices are refused
// unread. The picture's isBitmap says whether it was a Windows bitmap: other formats lose
// nothing on opening, but saving writes a bitmap.
FileResult<LoadedPicture> LoadPictureFile(const std::string& path,
                                          FileKinds kinds = FileKinds::kStreamsToo);
// The same for a file already opened by OpenForReading.
FileResult<LoadedPicture> LoadOpenedPicture(const OpenedFile& file);
// The same for a name carried as text (qt_file_name.h).
FileResult<LoadedPicture> LoadPicture(const QString& path,
                                      FileKinds kinds = FileKinds::kStreamsToo);

// A file starting with "BM" is read as a bitmap, whatever its name; anything else goes
// to Qt's readers for PNG, JPEG and the PBM/PGM/PPM family, with the picture's size
// checked before it is decoded and an allocation limit while it is. The bytes must have
// passed the bounds first (BoundedPictureBytes, as LoadPictureBytes and the loads of a
// file do): given a PNG whose chunk claims more than follows, libpng allocates the claim.
FileResult<LoadedPicture> LoadPictureFromBytes(std::span<const std::uint8_t> bytes);
FileResult<LoadedPicture> LoadPictureFromBytes(const QByteArray& bytes);

// The open dialog's filter for every picture, "Pictures (...)" with the patterns of the
// formats read (picture_formats.h): bitmaps and the others that this Qt can read; empty
// when Qt reads none of the others.
QString OtherPicturesFilter();

// Writes the carrier as a 24-bit bitmap (EncodeBitmap's file) through QSaveFile: the
// file at `path` is replaced only once the whole picture is written, and on any failure
// it stays as it was.
FileOutcome SaveBitmap(const CarrierImage& carrier, const QString& path);

// The seam through which tests make a save fail midway: every byte for the file goes
// through the device that `wrap` returns for it, opened for writing.
using SaveDeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice& file)>;
FileOutcome SaveBitmap(const CarrierImage& carrier, const QString& path,
                       const SaveDeviceWrapper& wrap);

// Writes the bitmap to an open device, without the atomic replace.
FileOutcome SaveBitmapTo(const CarrierImage& carrier, QIODevice& device);

}  // namespace zarventa
