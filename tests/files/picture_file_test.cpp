/*
 * Tests the picture loader by writing encoded bytes into a temporary directory, or by passing them
 * straight to the byte-level loader, and then checking the loaded carrier's pixels, its bitmap
 * flag or the exact refusal text. Expected pixels come from helpers that rebuild a carrier from a
 * QImage: as opaque colours, or composed onto white where the picture has alpha. The fixture owns
 * a QTemporaryDir that every file-writing test depends on. Some cases build bytes by hand (a
 * truncated bitmap, a PNG with a forged header, a sparse file) so that refusal paths are reached
 * before any decoding.
 */
#include "files/picture_file.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cmath>
#include <string_view>

#include "bitmap/bitmap_format.h"
#include "codec/testing/noisy_carrier.h"
#include "files/carrier_qimage.h"
#include "tests/support/carrier_matchers.h"
#include "tests/support/external_decoders.h"
#include "tests/support/test_files.h"

namespace zarventa {
namespace {

using test_support::BitmapBytes;

using test_support::SamePixels;

// Encodes in memory with Qt's writer for the named format; a quality of -1 keeps the writer's
// default. A failed write is recorded as a test failure, yet whatever bytes were produced,
// possibly none, are still returned.
QByteArray Encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// A picture whose pixels are transparent in places but keep distinct colours there.
QImage TransparentPicture(QImage::Format format) {
    // The 5 x 3 size keeps the picture small while every row still holds all three alpha levels.
    QImage image(5, 3, format);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Alpha cycles along the diagonals: (0,0) gets 0, (1,0) gets 100, (2,0) gets 255 and
            // (3,0) gets 0 again, while the colour channels vary with x and y so that fully
            // transparent pixels still differ from one another.
            const int alpha = (x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 100 : 255;
            image.setPixelColor(x, y, QColor(40 * x + 7, 80 * y + 3, 200 - 30 * x, alpha));
        }
    }
    return image;
}

// Keeps only red, green and blue of each pixel, which is the right expectation only for pictures
// with no transparency, since nothing is composed.
CarrierImage OpaqueColoursOf(const QImage& image) {
    CarrierImage carrier(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            carrier.SetColour(x, y,
                              ColourOf(static_cast<std::uint8_t>(colour.red()),
                                       static_cast<std::uint8_t>(colour.green()),
                                       static_cast<std::uint8_t>(colour.blue())));
        }
    }
    return carrier;
}

class PictureFile : public ::testing::Test {
  protected:
    // An ASSERT here stops the test before any Write, so no test runs against a missing directory.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Open or short-write failures are reported as test failures, but the path is still returned,
    // so the loader then reports on whatever is on disk.
    QString Write(const QString& name, const QByteArray& bytes) {
        QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
};

TEST_F(PictureFile, ABitmapIsRecognisedByItsContentWhateverItsName) {
    const CarrierImage carrier = test_support::NoisyCarrier(7, 5, 1);
    // The same bitmap bytes are saved under a bitmap name, a PNG name and no extension, so
    // isBitmap can only come from the content.
    for (const QString& name : {QStringLiteral("picture.bmp"), QStringLiteral("picture.png"),
                                QStringLiteral("picture")}) {
        SCOPED_TRACE(name.toStdString());
        const FileResult<LoadedPicture> load = LoadPicture(Write(name, BitmapBytes(carrier)));
        ASSERT_TRUE(load) << load.error;
        EXPECT_TRUE(load.value->isBitmap);
        EXPECT_TRUE(SamePixels(load.value->carrier, carrier));
    }
}

TEST_F(PictureFile, OtherFormatsAreReadByContentAndAreNotBitmaps) {
    const CarrierImage carrier = test_support::NoisyCarrier(9, 4, 2);
    const QImage image = ImageFromCarrier(carrier);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // PNG and PPM bytes saved under a .bmp name must still load, and must not be flagged as
    // bitmaps.
    const Case cases[] = {
        {"png.bmp", Encoded(image, "png")},
        {"ppm.bmp", test_support::PpmFromCarrier(carrier)},
        {"plain.png", Encoded(image, "png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileResult<LoadedPicture> load = LoadPicture(Write(QLatin1String(c.name), c.bytes));
        ASSERT_TRUE(load) << load.error;
        EXPECT_FALSE(load.value->isBitmap);
        EXPECT_TRUE(SamePixels(load.value->carrier, carrier));
    }
}

TEST_F(PictureFile, GreyAndTwoLevelPicturesGiveTheirExactGreys) {
    QImage grey(6, 2, QImage::Format_Grayscale8);
    for (int x = 0; x < 6; ++x) {
        // The top row steps by 40 from 0 to 200; the bottom row runs from 255 down to 250, so
        // neighbouring greys one apart must stay distinct.
        grey.setPixel(x, 0, qRgb(x * 40, x * 40, x * 40));
        grey.setPixel(x, 1, qRgb(255 - x, 255 - x, 255 - x));
    }
    QImage twoLevel(6, 2, QImage::Format_Mono);
    // Fill with index 0 and then set two pixels to index 1; the expectation is taken from the
    // QImage itself, so it follows whatever colours Qt gives those indices.
    twoLevel.fill(0);
    twoLevel.setPixel(1, 0, 1);
    twoLevel.setPixel(4, 1, 1);
    for (const auto& [format, image] : {std::pair{"pgm", grey}, std::pair{"png", grey},
                                        std::pair{"pbm", twoLevel}, std::pair{"png", twoLevel}}) {
        SCOPED_TRACE(format);
        const FileResult<LoadedPicture> load = LoadPictureFromBytes(Encoded(image, format));
        ASSERT_TRUE(load) << load.error;
        EXPECT_TRUE(SamePixels(load.value->carrier, OpaqueColoursOf(image)));
    }
}

// What a viewer shows of the picture on white, each channel rounded to the nearest.
CarrierImage OnWhite(const QImage& image) {
    CarrierImage carrier(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            const double alpha = colour.alpha() / 255.0;
            // Standard over-white compositing, for example alpha 100 and channel 7: 0.392 x 7 +
            // 0.608 x 255 = 157.75, which rounds to 158.
            const auto onWhite = [alpha](int channel) {
                return static_cast<std::uint8_t>(std::lround(alpha * channel + (1 - alpha) * 255));
            };
            carrier.SetColour(
                x, y,
                ColourOf(onWhite(colour.red()), onWhite(colour.green()), onWhite(colour.blue())));
        }
    }
    return carrier;
}

TEST_F(PictureFile, TransparentPixelsAreComposedOntoWhite) {
    QImage indexed(3, 2, QImage::Format_Indexed8);
    // Six palette entries with alphas 0, 128, 255, 1, 254 and 77 cover both extremes and the
    // values just inside them.
    indexed.setColorTable({qRgba(10, 200, 90, 0), qRgba(10, 200, 90, 128), qRgba(250, 1, 64, 255),
                           qRgba(0, 0, 0, 1), qRgba(255, 255, 255, 254), qRgba(33, 66, 99, 77)});
    for (int i = 0; i < 6; ++i) {
        // Pixel i goes to column i % 3 and row i / 3, so each palette entry is used exactly once.
        indexed.setPixel(i % 3, i / 3, static_cast<uint>(i));
    }
    for (const QImage& image : {TransparentPicture(QImage::Format_ARGB32),
                                TransparentPicture(QImage::Format_RGBA64), indexed}) {
        SCOPED_TRACE(image.format());
        const QByteArray png = Encoded(image, "png");
        // Without an alpha channel in the encoded PNG, this case would not test compositing at
        // all.
        ASSERT_TRUE(QImage::fromData(png).hasAlphaChannel());
        const FileResult<LoadedPicture> load = LoadPictureFromBytes(png);
        ASSERT_TRUE(load) << load.error;
        EXPECT_TRUE(SamePixels(load.value->carrier, OnWhite(image)));
    }
    // Half-transparent black on white is mid grey, rounded: 255 x 127 / 255.
    QImage half(1, 1, QImage::Format_ARGB32);
    half.fill(qRgba(0, 0, 0, 128));
    EXPECT_EQ(LoadPictureFromBytes(Encoded(half, "png")).value->carrier.ColourAt(0, 0),
              ColourOf(127, 127, 127));
}

TEST_F(PictureFile, JpegGivesWhatQtDecodes) {
    const QImage image = ImageFromCarrier(test_support::NoisyCarrier(16, 8, 3));
    const QByteArray jpeg = Encoded(image, "jpeg", 90);
    const FileResult<LoadedPicture> load = LoadPicture(Write(QStringLiteral("photo.jpg"), jpeg));
    ASSERT_TRUE(load) << load.error;
    EXPECT_FALSE(load.value->isBitmap);
    // JPEG is lossy, so the loader is compared with Qt's own decoding of the same bytes and not
    // with the original carrier.
    EXPECT_TRUE(SamePixels(load.value->carrier, OpaqueColoursOf(QImage::fromData(jpeg))));
}

TEST_F(PictureFile, AJpegWithAnOrientationTagOpensUpright) {
    // Red on the left, blue on the right, stored with the tag "turn a quarter clockwise"
    // as a camera held upright writes it.
    QImage image(12, 4, QImage::Format_RGB32);
    for (int x = 0; x < 12; ++x) {
        for (int y = 0; y < 4; ++y) {
            image.setPixel(x, y, x < 6 ? qRgb(250, 0, 0) : qRgb(0, 0, 250));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    // The pixels are stored unturned, and the rotation is recorded in the file for a reader to
    // apply.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();

    const FileResult<LoadedPicture> load = LoadPicture(Write(QStringLiteral("phone.jpg"), jpeg));
    ASSERT_TRUE(load) << load.error;
    // A 12 x 4 picture turned a quarter becomes 4 wide and 12 tall, which shows that the loader
    // applied the tag.
    ASSERT_EQ(load.value->carrier.Width(), 4);
    ASSERT_EQ(load.value->carrier.Height(), 12);
    // Turned clockwise, the left half comes to the top.
    EXPECT_GT(RedOf(load.value->carrier.ColourAt(1, 1)), 200);
    EXPECT_LT(BlueOf(load.value->carrier.ColourAt(1, 1)), 50);
    EXPECT_GT(BlueOf(load.value->carrier.ColourAt(2, 10)), 200);
    EXPECT_LT(RedOf(load.value->carrier.ColourAt(2, 10)), 50);
}

// One white pixel; Qt reads GIF here but cannot write it.
const QByteArray kTinyGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

TEST_F(PictureFile, RefusalsSayWhatIsWrong) {
    const QImage image = ImageFromCarrier(test_support::NoisyCarrier(8, 8, 4));
    const QByteArray png = Encoded(image, "png");
    const QByteArray icon = Encoded(image, "ico");
    // Qt reads these two here; they are left out on purpose (icons wrap bitmaps, which
    // only our own reader may read).
    ASSERT_FALSE(QImage::fromData(kTinyGif).isNull());
    ASSERT_FALSE(QImage::fromData(icon).isNull());
    QByteArray shortBitmap = BitmapBytes(test_support::NoisyCarrier(8, 8, 5));
    // Removing the last 10 bytes leaves the header promising more pixel data than the file holds.
    shortBitmap.chop(10);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString error;
    };
    const Case cases[] = {
        {"empty", QByteArray(), QStringLiteral("the file is not a picture that Zarventa can open")},
        {"text", QByteArrayLiteral("Hello, this is a message.\r\n"),
         QStringLiteral("the file is not a picture that Zarventa can open")},
        {"icon", icon, QStringLiteral("the file is not a picture that Zarventa can open")},
        {"gif", kTinyGif, QStringLiteral("the file is not a picture that Zarventa can open")},
        {"short bitmap", shortBitmap, QStringLiteral("the file ends before its pixel data")},
        {"short png", png.left(png.size() / 2),
         QStringLiteral("the picture cannot be decoded: Unable to read image data")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileResult<LoadedPicture> load = LoadPictureFromBytes(c.bytes);
        EXPECT_FALSE(load);
        EXPECT_EQ(load.error, c.error.toStdString());
    }
}

// A PNG that claims the size but holds no pixel data; its chunk checksums are right.
QByteArray PngClaiming(quint32 width, quint32 height) {
    // Starts from a real 1 x 1 PNG, so only the header's size fields and their checksum need
    // changing.
    QByteArray png = Encoded(ImageFromCarrier(test_support::NoisyCarrier(1, 1, 6)), "png");
    // Stores most significant byte first, for example 100000 = 0x000186A0 becomes 00 01 86 A0.
    const auto put32 = [&png](qsizetype at, quint32 value) {
        for (int i = 0; i < 4; ++i) {
            png[at + i] = static_cast<char>(value >> (24 - 8 * i));
        }
    };
    put32(16, width);  // IHDR data starts after the signature (8), length (4) and type (4)
    put32(20, height);
    // CRC-32 of the chunk type and data.
    quint32 crc = 0xFFFFFFFFu;
    // Bytes 12 to 28 are the four type bytes and the 13 IHDR data bytes; the length field is
    // excluded, and the complemented result goes at 29, right after the data.
    for (qsizetype i = 12; i < 29; ++i) {
        crc ^= static_cast<quint8>(png[i]);
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only then, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    put32(29, ~crc);
    return png;
}

TEST_F(PictureFile, APictureTooLargeForACarrierIsRefusedBeforeDecoding) {
    // 100000 x 100000 is 10^10 pixels, and the PNG holds no image data, so a decode attempt would
    // fail with a different message; the exact text shows the size check ran first.
    const FileResult<LoadedPicture> load = LoadPictureFromBytes(PngClaiming(100000, 100000));
    EXPECT_FALSE(load);
    EXPECT_EQ(load.error,
              "the picture is too large: 100000 × 100000 pixels, more than Zarventa can hold");
}

TEST_F(PictureFile, AFileTooLargeForAnyCarrierIsRefusedBeforeReading) {
    const QString path = Path(QStringLiteral("huge.bmp"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("BM") == 2);
        // One byte over the limit is enough; the inner scope closes the file before LoadPicture
        // opens it.
        ASSERT_TRUE(file.resize(kLargestPictureFileBytes + 1));  // sparse: no disk used
    }
    const FileResult<LoadedPicture> load = LoadPicture(path);
    EXPECT_FALSE(load);
    EXPECT_EQ(load.error,
              "the picture is too large: the file is larger than any picture that Zarventa "
              "can hold");
}

TEST_F(PictureFile, AFileThatCannotBeReadSaysWhy) {
    // A missing file and an empty path; the reason after the prefix comes from the system, so only
    // its presence is checked.
    for (const QString& path : {Path(QStringLiteral("missing.bmp")), Path(QString())}) {
        SCOPED_TRACE(path.toStdString());
        const FileResult<LoadedPicture> load = LoadPicture(path);
        EXPECT_FALSE(load);
        EXPECT_TRUE(load.error.starts_with("the file cannot be read: ")) << load.error;
        EXPECT_GT(load.error.size(), std::string_view("the file cannot be read: ").size());
    }
}

TEST_F(PictureFile, ThePipeOfADeviceIsReadToItsEnd) {
    // A sequential file has no size to check in advance; it is read in pieces.
    const FileResult<LoadedPicture> load = LoadPicture(QStringLiteral("/dev/null"));
    EXPECT_FALSE(load);
    // The device yields no bytes, so it is refused like the empty input above, after it has been
    // read to its end.
    EXPECT_EQ(load.error, "the file is not a picture that Zarventa can open");
}

TEST(OtherPicturesFilter, ListsBitmapsAndTheFormatsQtReadsHere) {
    // Compared as a whole string, so the order of the patterns matters.
    EXPECT_EQ(OtherPicturesFilter().toStdString(),
              "Pictures (*.bmp *.png *.jpg *.jpeg *.ppm *.pgm *.pbm)");
}

}  // namespace
}  // namespace zarventa
