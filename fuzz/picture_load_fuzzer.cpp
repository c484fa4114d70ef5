// Picture loading, through the function that the window and the command line use to
// turn a file's bytes into a carrier: the bounds first, then bitmaps by our own reader,
// PNG, JPEG and the PBM/PGM/PPM family through Qt's readers. (LoadPictureFromBytes alone
// is Qt's part, which only ever sees bounded bytes: given a raw PNG whose chunk claims
// gigabytes, libpng allocates them. While Qt reads, standard error goes to a buffer that
// catches Qt's warnings, so a sanitizer's report from inside a reader is lost there;
// ASAN_OPTIONS=log_path=FILE keeps it.)
//
// Input: the whole input is the picture file.
//
// Pictures that declare more than 2^20 pixels, as the bitmap's checked headers or Qt's
// reader give the size before anything is allocated, are left out: a few hundred bytes
// of RLE, or a cut-off PNG or JPEG header, can declare a carrier of up to 1 GiB, and
// allocating and filling it on every run would slow fuzzing down a hundredfold. Their
// headers still go through the same checks; only the large allocation is skipped.
//
// The bounds checked before any reader runs (picture_limits.h) see every input too: what
// they hand on is never longer than the input and keeps its first bytes.
//
// Checks: a load gives either a carrier of a size that a carrier may have, or an error
// text, never both or neither. A bitmap that loads writes back as a 24-bit bitmap that
// reads as the same pixels, and loads the same pixels a second time (a pixel left
// unwritten by the reader would differ).

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "bitmap/bitmap_format.h"
#include "bitmap/bitmap_layout.h"
#include "files/picture_file_load.h"
#include "files/picture_limits.h"
#include "files/qt_picture_formats.h"
#include "fuzz/fuzz_input.h"

namespace {

using zarventa::CarrierImage;
using zarventa::fuzz::Check;

constexpr std::int64_t kLargestFuzzedPixels = std::int64_t{1} << 20;

// The picture's size as the readers learn it before they allocate; 0 when unknown.
std::int64_t DeclaredPixels(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        const zarventa::BitmapLayoutResult read = zarventa::ReadBitmapLayout(bytes);
        return read.value ? std::int64_t{read.value->width} * read.value->height : 0;
    }
    QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    return size.isValid() ? std::int64_t{size.width()} * size.height() : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::vector<std::uint8_t> trimmed;
    const auto bounded = zarventa::BoundedPictureBytes(bytes, trimmed);
    Check(!bounded || (bounded.value->size() <= size &&
                       std::equal(bounded.value->begin(),
                                  bounded.value->begin() +
                                      static_cast<std::ptrdiff_t>(std::min<std::size_t>(size, 33)),
                                  bytes.begin())),
          "the bounded bytes are the input's, at most shortened");
    zarventa::RefusalOfStart(bytes);
    // Qt is asked for the size only of what the bounds let through, as the loading does:
    // on the raw input its PNG reader may allocate a text chunk of gigabytes.
    if (bounded && DeclaredPixels(*bounded.value) > kLargestFuzzedPixels) {
        return 0;
    }
    // The programs' own way from bytes to a carrier: bounded first, then the readers.
    const zarventa::FileResult<zarventa::LoadedPicture> load =
        zarventa::LoadPictureBytes(bytes, zarventa::QtPictureFormatsLookup);
    Check(load.value.has_value() != !load.error.empty(), "a carrier or an error, not both");
    if (!load) {
        return 0;
    }
    const CarrierImage& carrier = load.value->carrier;
    Check(carrier.Width() > 0 && carrier.Height() > 0, "a loaded picture has pixels");
    Check(CarrierImage::SizeFits(carrier.Width(), carrier.Height()), "within the carrier limit");
    if (!load.value->isBitmap) {
        return 0;
    }
    const zarventa::BitmapReadResult again = zarventa::ReadBitmap(bytes);
    Check(again.value && *again.value == carrier, "a bitmap loads the same every time");
    const zarventa::BitmapReadResult saved = zarventa::ReadBitmap(zarventa::EncodeBitmap(carrier));
    Check(saved.value && *saved.value == carrier, "a saved bitmap reads back exactly");
    return 0;
}
