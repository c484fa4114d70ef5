#pragma once

// PNG kinds that Qt 6.4.2's reader gets wrong, read through libpng instead, and the
// orientation that a PNG's eXIf chunk gives, which Qt 6.4's reader ignores.

#include <QImage>
#include <QImageIOHandler>
#include <cstdint>
#include <span>

#include "files/file_result.h"

namespace zarventa {

// Whether Qt's reader misreads this PNG: 16-bit RGB with a tRNS colour key. False for
// anything that is no PNG with a readable header.
bool QtMisreadsPng(std::span<const std::uint8_t> png);

// The PNG's pixels as non-premultiplied RGBA with 8 bits per channel (16-bit samples
// rounded, a colour key made transparent), or why it cannot be read. Refuses a picture
// larger than a carrier may be before its pixels are decoded.
FileResult<QImage> ReadPngWithLibpng(std::span<const std::uint8_t> png);

// Whether the PNG has a header but no image data (no IDAT chunk).
bool PngLacksImageData(std::span<const std::uint8_t> png);

// The turn and mirror that the PNG's eXIf orientation asks for (the tag's eight values
// as in a JPEG's Exif), or none when there is no such chunk or tag.
QImageIOHandler::Transformations PngExifTransformation(std::span<const std::uint8_t> png);

// The image turned and mirrored as `transformation` says, as viewers show it.
QImage Transformed(const QImage& image, QImageIOHandler::Transformations transformation);

}  // namespace zarventa
