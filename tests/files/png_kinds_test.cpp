// A table of generated PNG kinds (tests/files/png_kinds.py: every colour type and bit
// depth, with and without tRNS, interlaced, eXIf orientations) read by both front ends'
// reader and compared with the picture that the generator knows each file holds.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include "files/picture_file.h"
#include "files/picture_losses.h"
#include "files/png_libpng_reader.h"
#include "files/qt_picture_formats.h"

namespace zarventa {
namespace {

struct Generated {
    QTemporaryDir dir;
    QStringList names;  // without ".png"
};

const Generated& Kinds() {
    static const Generated* generated = [] {
        auto* made = new Generated;
        const int status =
            QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral(ZARVENTA_PNG_KINDS_SCRIPT), made->dir.path()});
        EXPECT_EQ(status, 0) << "png_kinds.py failed";
        for (const QString& file : QDir(made->dir.path()).entryList({"*.png"}, QDir::Files)) {
            made->names << file.chopped(4);
        }
        return made;
    }();
    return *generated;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

std::span<const std::uint8_t> Bytes(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// How far the carrier is from the expected file: "" when equal.
std::string Difference(const CarrierImage& carrier, const QByteArray& expected) {
    const auto width = static_cast<int>(qFromBigEndian<quint32>(expected.constData()));
    const auto height = static_cast<int>(qFromBigEndian<quint32>(expected.constData() + 4));
    if (carrier.Width() != width || carrier.Height() != height) {
        return "size " + std::to_string(carrier.Width()) + "x" + std::to_string(carrier.Height()) +
               ", expected " + std::to_string(width) + "x" + std::to_string(height);
    }
    int wrong = 0;
    std::string first;
    const auto* rgb = reinterpret_cast<const std::uint8_t*>(expected.constData() + 8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, rgb += 3) {
            const Colour colour = carrier.Row(y)[static_cast<std::size_t>(x)];
            if (RedOf(colour) != rgb[0] || GreenOf(colour) != rgb[1] || BlueOf(colour) != rgb[2]) {
                if (wrong++ == 0) {
                    first = " (first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                            std::to_string(RedOf(colour)) + "," + std::to_string(GreenOf(colour)) +
                            "," + std::to_string(BlueOf(colour)) + " for " +
                            std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," +
                            std::to_string(rgb[2]) + ")";
                }
            }
        }
    }
    return wrong == 0 ? "" : std::to_string(wrong) + " pixels wrong" + first;
}

TEST(PngKinds, EveryGeneratedKindReadsAsItsKnownPictureInBothFrontEnds) {
    const Generated& kinds = Kinds();
    ASSERT_GT(kinds.names.size(), 60);
    for (const QString& name : kinds.names) {
        SCOPED_TRACE(name.toStdString());
        const QString base = kinds.dir.path() + QLatin1Char('/') + name;
        const QByteArray expected = ReadAll(base + ".rgb");
        // The window's way: the file by its name.
        const FileResult<LoadedPicture> window = LoadPicture(base + ".png");
        ASSERT_TRUE(window) << window.error;
        EXPECT_EQ(Difference(window.value->carrier, expected), "");
        // The command line's way: the picture module's readers over the file's bytes.
        const QByteArray png = ReadAll(base + ".png");
        const FileResult<CarrierImage> module = QtPictureFormats().Read(Bytes(png));
        ASSERT_TRUE(module) << module.error;
        EXPECT_EQ(Difference(*module.value, expected), "");
    }
}

// The fault that png_libpng_reader.cpp works around: when this starts to fail, Qt reads
// 16-bit RGB with a colour key right and the detour through libpng may go.
TEST(PngKinds, QtAloneMisreadsSixteenBitRgbWithAColourKey) {
    const QString base = Kinds().dir.path() + QStringLiteral("/tbbn2c16");
    const QByteArray png = ReadAll(base + ".png");
    ASSERT_TRUE(QtMisreadsPng(Bytes(png)));
    QImageReader reader(base + ".png");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    const QImage composed = image.convertToFormat(QImage::Format_ARGB32);
    const QByteArray expected = ReadAll(base + ".rgb");
    const auto* rgb = reinterpret_cast<const std::uint8_t*>(expected.constData() + 8);
    int wrong = 0;
    for (int y = 0; y < composed.height(); ++y) {
        for (int x = 0; x < composed.width(); ++x, rgb += 3) {
            const QRgb pixel = composed.pixel(x, y);
            const bool transparent = rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255;
            if (!transparent && (qAlpha(pixel) != 255 || qRed(pixel) != rgb[0] ||
                                 qGreen(pixel) != rgb[1] || qBlue(pixel) != rgb[2])) {
                ++wrong;
            }
        }
    }
    EXPECT_GT(wrong, 0);
}

TEST(PngKinds, OnlySixteenBitRgbWithAColourKeyTakesTheDetour) {
    for (const QString& name : Kinds().names) {
        const QByteArray png = ReadAll(Kinds().dir.path() + QLatin1Char('/') + name + ".png");
        const bool detour =
            name.startsWith("tb") || name.startsWith("rgb16_trns") || name == "exif6_rgb16_trns";
        EXPECT_EQ(QtMisreadsPng(Bytes(png)), detour) << name.toStdString();
    }
}

// A PNG cut inside its image data is refused, never carried with made-up pixels, on
// both ways of reading it.
TEST(PngKinds, ACutSixteenBitKeyedPngIsRefusedAsDamaged) {
    QByteArray png = ReadAll(Kinds().dir.path() + QStringLiteral("/tbgn2c16.png"));
    png.chop(40);
    const FileResult<LoadedPicture> loaded = LoadPictureFromBytes(png);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("damaged or incomplete"), std::string::npos) << loaded.error;
}

TEST(PngKinds, APngWithoutImageDataSaysSo) {
    QByteArray png = ReadAll(Kinds().dir.path() + QStringLiteral("/rgb8.png"));
    const qsizetype idat = png.indexOf("IDAT") - 4;
    const qsizetype iend = png.indexOf("IEND") - 4;
    png.remove(idat, iend - idat);
    const FileResult<LoadedPicture> loaded = LoadPictureFromBytes(png);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error, "the picture cannot be decoded: the PNG holds no image data");
}

// What saving drops, read from the files' chunks: 16-bit samples, a colour key or an
// alpha channel, an eXIf chunk; a plain 8-bit RGB PNG loses nothing.
TEST(PngKinds, WhatASaveDropsIsReadFromTheFile) {
    const auto losses = [](const char* name) {
        return LossesOnSaving(
            Bytes(ReadAll(Kinds().dir.path() + QLatin1Char('/') + name + ".png")));
    };
    EXPECT_FALSE(losses("rgb8").Any());
    EXPECT_FALSE(losses("palette4_interlaced").Any());
    EXPECT_EQ(SavingDropsText(losses("tbgn2c16")),
              "the saved picture drops the 16-bit samples (it keeps 8 bits per channel) and the "
              "transparency (it is composed onto white)");
    EXPECT_EQ(SavingDropsText(losses("rgba8")),
              "the saved picture drops the transparency (it is composed onto white)");
    EXPECT_EQ(SavingDropsText(losses("exif3")),
              "the saved picture drops the metadata (Exif, text, time)");
    EXPECT_EQ(SavingDropsText(losses("grey16")),
              "the saved picture drops the 16-bit samples (it keeps 8 bits per channel)");
    EXPECT_EQ(SavingDropsText({true, true, true, true}),
              "the saved picture drops the 16-bit samples (it keeps 8 bits per channel), the "
              "transparency (it is composed onto white), the gamma and colour profile and the "
              "metadata (Exif, text, time)");
}

}  // namespace
}  // namespace zarventa
