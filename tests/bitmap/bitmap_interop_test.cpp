// Our reader against ImageMagick on bitmaps that ImageMagick writes in its three forms
// (BMP2: core header, BMP3: info header, BMP: the 124-byte header) and several bit
// depths; our writer's files against ImageMagick's and Pillow's readers.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>
#include <vector>

#include "bitmap/bitmap_format.h"
#include "bitmap/byte_order.h"
#include "tests/support/carrier_matchers.h"
#include "tests/support/external_decoders.h"

namespace zarventa {
namespace {

using test_support::DecodeWithImageMagick;
using test_support::DecodeWithPillow;
using test_support::RunImageMagick;
using test_support::SamePixels;

// A file that cannot be opened gives an empty vector, which the test's size assertion then stops.
std::vector<std::uint8_t> ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

// True only when the file opened and every byte was written.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Random colours, or random picks from `colours` random colours with runs of equal
// pixels (so that run-length files hold runs as well as literal stretches).
CarrierImage SourcePicture(int colours, std::mt19937& random) {
    // 37 is an odd width, so rows carry padding at every depth except 32 bits (at 24 bits, 111
    // bytes are padded to 112).
    CarrierImage carrier(37, 19);
    std::vector<Colour> table;
    table.reserve(static_cast<std::size_t>(colours));
    for (int i = 0; i < colours; ++i) {
        table.push_back(static_cast<Colour>(random() & 0xFFFFFFu));
    }
    // previous carries over the end of each row, so runs can cross rows. With colours 0 it is set
    // but never read.
    Colour previous = 0;
    for (std::int32_t y = 0; y < carrier.Height(); ++y) {
        for (Colour& colour : carrier.Row(y)) {
            if (colours == 0) {
                colour = static_cast<Colour>(random() & 0xFFFFFFu);
            } else {
                // About one pixel in four repeats the one before it.
                colour = random() % 4 == 0 ? previous : table[random() % table.size()];
            }
            previous = colour;
        }
    }
    return carrier;
}

// ImageMagick's v × 16 channels have low nibbles of 0, which the assertion checks first. OR-ing
// the high nibble into the low one then gives v × 17, as the reader does, so 0xF0 becomes 0xFF.
// The assertion leaves the function at the first colour that fails.
void ReplicateFourBitChannels(CarrierImage& carrier) {
    for (std::int32_t y = 0; y < carrier.Height(); ++y) {
        for (Colour& colour : carrier.Row(y)) {
            ASSERT_EQ(colour & 0x0F0F0Fu, 0u) << "not 4-bit channels";
            colour |= colour >> 4;
        }
    }
}

struct ImageMagickCase {
    const char* name;
    int colours;  // 0 for full colour
    QStringList options;
    const char* form;  // ImageMagick's output prefix
    std::uint32_t headerSize;
    std::uint16_t bits;
    std::uint32_t compression;
    // ImageMagick 6 reads 4-bit channels as v × 16, so that full scale reads 240; the
    // reader replicates the bits (v × 17) so that it reads 255.
    bool fourBitChannels = false;
};

// Option lists passed to ImageMagick between the source path and the output path.
const QStringList kPalette = {QStringLiteral("-type"), QStringLiteral("Palette"),
                              QStringLiteral("-compress"), QStringLiteral("None")};
const QStringList kPaletteRle = {QStringLiteral("-type"), QStringLiteral("Palette"),
                                 QStringLiteral("-compress"), QStringLiteral("RLE")};
// The colours are cut to 2 before the palette type, for 1-bit files.
const QStringList kTwoColours =
    QStringList{QStringLiteral("-colors"), QStringLiteral("2")} + kPalette;
// An alpha channel that varies with each pixel's column and row, so the subtypes with alpha have
// varied alpha to write.
const QStringList kSomeAlpha = {QStringLiteral("-alpha"),   QStringLiteral("set"),
                                QStringLiteral("-channel"), QStringLiteral("A"),
                                QStringLiteral("-fx"),      QStringLiteral("(i+j)%3/2"),
                                QStringLiteral("+channel")};

QStringList Subtype(const char* subtype) {
    return {QStringLiteral("-define"), QStringLiteral("bmp:subtype=") + QLatin1String(subtype)};
}

// The compression column is the value expected at byte 30 of the file: 0 for none, 1 for RLE8, 3
// for bit fields. It is not checked for core headers, which have no such field.
const ImageMagickCase kCases[] = {
    {"BMP2 24-bit", 0, {}, "BMP2", 12, 24, 0},
    {"BMP3 24-bit", 0, {}, "BMP3", 40, 24, 0},
    {"BMP 24-bit", 0, {}, "BMP", 124, 24, 0},
    {"BMP2 8-bit", 100, kPalette, "BMP2", 12, 8, 0},
    {"BMP3 8-bit", 100, kPalette, "BMP3", 40, 8, 0},
    {"BMP 8-bit", 100, kPalette, "BMP", 124, 8, 0},
    {"BMP3 RLE8", 100, kPaletteRle, "BMP3", 40, 8, 1},
    {"BMP RLE8", 100, kPaletteRle, "BMP", 124, 8, 1},
    {"BMP2 4-bit", 12, kPalette, "BMP2", 12, 4, 0},
    {"BMP3 4-bit", 12, kPalette, "BMP3", 40, 4, 0},
    {"BMP 4-bit", 12, kPalette, "BMP", 124, 4, 0},
    {"BMP2 1-bit", 2, kTwoColours, "BMP2", 12, 1, 0},
    {"BMP3 1-bit", 2, kTwoColours, "BMP3", 40, 1, 0},
    {"BMP 1-bit", 2, kTwoColours, "BMP", 124, 1, 0},
    {"BMP 16-bit 5-6-5", 0, Subtype("RGB565"), "BMP", 124, 16, 3},
    {"BMP 16-bit 5-5-5", 0, Subtype("RGB555"), "BMP", 124, 16, 3},
    {"BMP 16-bit 4-4-4-4", 0, kSomeAlpha + Subtype("ARGB4444"), "BMP", 124, 16, 3, true},
    {"BMP 16-bit 1-5-5-5", 0, kSomeAlpha + Subtype("ARGB1555"), "BMP", 124, 16, 3},
    {"BMP 32-bit with alpha", 0, kSomeAlpha, "BMP", 124, 32, 3},
};

// Each test gets its own temporary directory, which goes away with the fixture. SetUp fails the
// test when the directory could not be made.
class BitmapInterop : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
};

TEST_F(BitmapInterop, ImageMagickBitmapsReadAsImageMagickDecodesThem) {
    std::mt19937 random(3);
    int number = 0;
    for (const ImageMagickCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Numbered names keep each case's files apart in the shared directory.
        const QString source = Path(QStringLiteral("source%1.ppm").arg(number));
        const QString bitmap = Path(QStringLiteral("written%1.bmp").arg(number));
        ++number;
        // The source goes to ImageMagick as PPM, and the form prefix before the output path picks
        // the kind of header.
        ASSERT_TRUE(
            WriteBytes(source, test_support::PpmFromCarrier(SourcePicture(c.colours, random))));
        QString why;
        ASSERT_TRUE(
            RunImageMagick(QStringList{source} + c.options +
                               QStringList{QLatin1String(c.form) + QLatin1Char(':') + bitmap},
                           &why))
            << why.toStdString();

        const std::vector<std::uint8_t> file = ReadBytes(bitmap);
        ASSERT_GE(file.size(), 30u);
        // The file is of the kind this case is meant to cover.
        EXPECT_EQ(LoadLittle32(&file[14]), c.headerSize);
        // The depth field sits at byte 24 after a core header's 16-bit width and height, and at
        // byte 28 after the 32-bit width and height of the longer headers.
        const std::uint16_t bits = LoadLittle16(&file[c.headerSize == 12 ? 24 : 28]);
        EXPECT_EQ(bits, c.bits);
        if (c.headerSize > 12) {
            EXPECT_EQ(LoadLittle32(&file[30]), c.compression);
        }

        // Our reading and ImageMagick's decoding of the same file must match pixel for pixel,
        // after the 4-bit adjustment where a case needs it.
        const BitmapReadResult ours = ReadBitmap(file);
        ASSERT_TRUE(ours.value) << ours.error;
        std::optional<CarrierImage> theirs = DecodeWithImageMagick(bitmap, &why);
        ASSERT_TRUE(theirs) << why.toStdString();
        if (c.fourBitChannels) {
            ReplicateFourBitChannels(*theirs);
        }
        EXPECT_TRUE(SamePixels(*ours.value, *theirs));
    }
}

// Widths 1, 2 and 3 give our files 1, 2 and 3 bytes of row padding, and 37 x 19 is a larger
// picture with odd sides.
TEST_F(BitmapInterop, OurBitmapsReadBackExactlyInImageMagickAndPillow) {
    std::mt19937 random(9);
    for (const auto& [width, height] :
         {std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 2}, std::pair{5, 4}, std::pair{37, 19}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        CarrierImage carrier(width, height);
        for (std::int32_t y = 0; y < height; ++y) {
            for (Colour& colour : carrier.Row(y)) {
                colour = static_cast<Colour>(random() & 0xFFFFFFu);
            }
        }
        // Each written file must decode exactly in both ImageMagick and Pillow.
        const std::vector<std::uint8_t> file = EncodeBitmap(carrier);
        const QString path = Path(QStringLiteral("ours_%1x%2.bmp").arg(width).arg(height));
        ASSERT_TRUE(WriteBytes(path, QByteArray(reinterpret_cast<const char*>(file.data()),
                                                static_cast<qsizetype>(file.size()))));
        QString why;
        const std::optional<CarrierImage> magick = DecodeWithImageMagick(path, &why);
        ASSERT_TRUE(magick) << why.toStdString();
        EXPECT_TRUE(SamePixels(*magick, carrier)) << "ImageMagick";
        const std::optional<CarrierImage> pillow = DecodeWithPillow(path, &why);
        ASSERT_TRUE(pillow) << why.toStdString();
        EXPECT_TRUE(SamePixels(*pillow, carrier)) << "Pillow";
    }
}

}  // namespace
}  // namespace zarventa
