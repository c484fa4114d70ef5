// The command line reads single pixels from bitmap files that allow it, and encodes into
// a copy of the input file; everything else it loads whole. Both ways must give the same
// decodes, capacities, refusals and output bytes: these tests run every command both
// ways over broken bitmaps, the BMP Suite when it is there, and generated pictures of
// every kind, and compare.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "codec/testing/noisy_carrier.h"
#include "commands/encode_command.h"
#include "commands/testing/fake_host.h"
#include "files/picture_file.h"
#include "files/picture_pixels.h"
#include "files/qt_picture_formats.h"
#include "tests/bitmap/bitmap_builder.h"
#include "tests/support/read_back.h"
#include "tests/support/test_files.h"

namespace zarventa {
namespace {

using cli::CliArguments;
using cli::CliCommand;
using test_support::BitmapDescription;
using test_support::BuildBitmap;
using test_support::Contents;
using test_support::PackRows;

// What one run of the command line gave: its exit status, what it printed, and the
// output file.
struct Outcome {
    // Status -1 until RunCli's status is stored. output holds the bytes of the output file after
    // the run, when an output path was given.
    int status = -1;
    std::string out;
    std::string err;
    QByteArray output;
    // The defaulted comparison takes all four fields, so two runs match only with the same status,
    // the same text on both streams and the same output bytes.
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Lets gtest print an Outcome when a comparison fails; it gives only the size of the output file,
// not its bytes.
std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
    return stream << "status " << outcome.status << ", out \"" << outcome.out << "\", err \""
                  << outcome.err << "\", " << outcome.output.size() << " output bytes";
}

class PixelPaths : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Runs RunCli with the pixel path or, when whole is set, with pictures loaded whole, and
    // QtPictureFormatsLookup lets non-bitmap inputs load. An old output file is removed first, so
    // that a run that writes nothing cannot seem to match the file left by the other way. It is
    // kept when output and input are the same path, as in an encode over its own input.
    Outcome Run(bool whole, const CliArguments& arguments) const {
        cli::CliStreams streams;
        streams.out = std::tmpfile();
        streams.err = std::tmpfile();
        streams.wholePictures = whole;
        streams.otherFormats = QtPictureFormatsLookup;
        const QString output = QString::fromStdString(arguments.output);
        if (!output.isEmpty() && arguments.output != arguments.input) {
            QFile::remove(output);
        }
        Outcome outcome;
        outcome.status = cli::RunCli(arguments, streams);
        outcome.out = test_support::ReadBackAndClose(streams.out);
        outcome.err = test_support::ReadBackAndClose(streams.err);
        if (!output.isEmpty()) {
            outcome.output = Contents(output);
        }
        return outcome;
    }

    // Every command, the same way and the other, on one picture file.
    void ExpectSameOutcomes(const QString& picture) {
        SCOPED_TRACE(picture.toStdString());
        const std::string input = picture.toStdString();
        const std::string output = Path(QStringLiteral("out.bmp")).toStdString();
        std::vector<CliArguments> runs;
        // Decode and capacity for each of three keywords of different lengths, then three encodes.
        for (const char* key : {"Tamik", "zebra crossing", "qq"}) {
            runs.push_back({CliCommand::kDecode, key, {}, {}, {}, input, {}});
            runs.push_back({CliCommand::kCapacity, key, {}, {}, {}, input, {}});
        }
        runs.push_back({CliCommand::kEncode, "Tamik", {}, "Hi, there!", {}, input, output});
        runs.push_back({CliCommand::kEncode, "zebra crossing", {}, "a***b", {}, input, output});
        // A 401-byte message, so that where a picture cannot hold it both ways must refuse alike.
        runs.push_back(
            {CliCommand::kEncode, "Tamik", {}, std::string(400, 'x') + "y", {}, input, output});
        for (const CliArguments& arguments : runs) {
            SCOPED_TRACE(*arguments.key + " " +
                         std::to_string(static_cast<int>(arguments.command)));
            // The pixel-path run comes first and the whole-picture run second, over the same
            // output path; each Run removes that file before it starts.
            EXPECT_EQ(Run(false, arguments), Run(true, arguments));
        }
    }

    // The pixels the walk would read from the file equal those of the loaded picture.
    static void ExpectSamePixels(const QString& picture) {
        SCOPED_TRACE(picture.toStdString());
        FileResult<PicturePixels> fromFile = OpenPicturePixels(
            QFile::encodeName(picture).toStdString(), PixelsFor::kReading, QtPictureFormatsLookup);
        const FileResult<LoadedPicture> loaded = LoadPicture(picture);
        ASSERT_EQ(fromFile.value.has_value(), loaded.value.has_value());
        if (!loaded) {
            EXPECT_EQ(fromFile.error, loaded.error);
            return;
        }
        PixelAccess& pixels = fromFile.value->Pixels();
        ASSERT_EQ(pixels.Width(), loaded.value->carrier.Width());
        ASSERT_EQ(pixels.Height(), loaded.value->carrier.Height());
        // Width times height in 64 bits: a 65536 by 65536 picture would overflow 32 bits.
        const auto count = static_cast<std::uint64_t>(pixels.Width()) *
                           static_cast<std::uint64_t>(pixels.Height());
        for (std::uint64_t i = 0; i < count; ++i) {
            ASSERT_EQ(pixels.ColourAtIndex(i), loaded.value->carrier.ColourAtIndex(i)) << i;
        }
        // Checked only after every pixel has been read, since a read error from the file is
        // recorded while pixels are read.
        EXPECT_EQ(fromFile.value->Failure(), std::nullopt);
    }

    QString Write(const QString& name, const std::vector<std::uint8_t>& bytes) const {
        QString path = Path(name);
        test_support::WriteFile(path, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<qsizetype>(bytes.size())));
        return path;
    }

    QTemporaryDir dir_;
};

// Collects every .bmp file under folder, including subfolders, sorted so the files always run in
// the same order.
QStringList BitmapsUnder(const QString& folder) {
    QStringList paths;
    QDirIterator it(folder, {QStringLiteral("*.bmp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        paths << it.next();
    }
    paths.sort();
    return paths;
}

// A carrier with a message hidden in it, so that decodes of it find one.
CarrierImage CarrierWithMessage(std::int32_t width, std::int32_t height) {
    // Hides the message with the encode command through a fake host, so decodes of the pictures
    // built from this carrier find a message. EXPECT rather than ASSERT, because this function
    // returns a value.
    test_support::FakeHost host;
    host.carrier = test_support::NoisyCarrier(width, height, 3);
    host.message = u"Hidden in every kind of bitmap.";
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
    return host.carrier;
}

// Each colour ANDed with mask, used as palette indexes or packed pixel values; mask 0xFF keeps
// only the low byte.
std::vector<std::uint32_t> ValuesOf(const CarrierImage& carrier, std::uint32_t mask) {
    std::vector<std::uint32_t> values;
    for (std::uint64_t i = 0; i < carrier.Pixels().size(); ++i) {
        values.push_back(carrier.ColourAtIndex(i) & mask);
    }
    return values;
}

// The colours as 32-bit pixels with red in the third byte, as the default masks read them.
std::vector<std::uint32_t> RedHighPixels(const CarrierImage& carrier) {
    std::vector<std::uint32_t> values;
    for (std::uint64_t i = 0; i < carrier.Pixels().size(); ++i) {
        const Colour colour = carrier.ColourAtIndex(i);
        // For example red 0x12, green 0x34, blue 0x56 gives 0x00123456.
        values.push_back((std::uint32_t{RedOf(colour)} << 16) |
                         (std::uint32_t{GreenOf(colour)} << 8) | BlueOf(colour));
    }
    return values;
}

// Bitmaps of every bit depth and header kind in both row orders, of a width that needs
// row padding, with the carrier's colours where the depth keeps them exactly.
std::vector<std::pair<QString, BitmapDescription>> EveryKind(const CarrierImage& carrier) {
    // Each kind is added once bottom-up and once top-down, and its pixels are packed from the
    // carrier's own values.
    const std::int32_t width = carrier.Width();
    const std::int32_t height = carrier.Height();
    std::vector<Colour> fullPalette;
    // Entry i is (7i wrapped to a byte, i, 255 - i); for i = 40 that is (24, 40, 215). The green
    // value alone makes all 256 entries different.
    for (std::uint32_t i = 0; i < 256; ++i) {
        fullPalette.push_back(ColourOf(static_cast<std::uint8_t>(i * 7),
                                       static_cast<std::uint8_t>(i),
                                       static_cast<std::uint8_t>(255 - i)));
    }
    std::vector<std::pair<QString, BitmapDescription>> kinds;
    for (const bool topDown : {false, true}) {
        // A negative height in the header marks rows stored top-down.
        const std::int32_t rows = topDown ? -height : height;
        const QString order = topDown ? QStringLiteral("_top_down") : QString();
        // Fills in one description and packs the values into rows of the given depth and row
        // order, naming the kind with the row-order suffix.
        const auto add = [&](const QString& name, std::uint32_t headerSize, std::uint16_t bits,
                             std::uint32_t compression, std::vector<Colour> palette,
                             ChannelMasks masks, const std::vector<std::uint32_t>& values) {
            BitmapDescription bitmap;
            bitmap.headerSize = headerSize;
            bitmap.width = width;
            bitmap.height = rows;
            bitmap.bitsPerPixel = bits;
            bitmap.compression = compression;
            bitmap.palette = std::move(palette);
            bitmap.masks = masks;
            bitmap.pixels = PackRows(values, width, height, bits, topDown);
            kinds.emplace_back(name + order, bitmap);
        };
        const auto indexes = [&](std::uint32_t mask) { return ValuesOf(carrier, mask); };
        // The 40-, 108- and 124-byte headers, each with 24- and 32-bit pixels.
        for (const std::uint32_t header : {40u, 108u, 124u}) {
            const QString suffix = QString::number(header);
            add("rgb24_" + suffix, header, 24, test_support::kUncompressed, {}, {},
                indexes(0xFFFFFF));
            add("rgb32_" + suffix, header, 32, test_support::kUncompressed, {}, {},
                RedHighPixels(carrier));
        }
        if (!topDown) {  // the core header has no room for a negative height
            add(QStringLiteral("core_pal8"), 12, 8, test_support::kUncompressed, fullPalette, {},
                indexes(0xFF));
        }
        // Palette kinds use the low 1, 4 or 8 bits of each colour as indexes into a table of 2, 16
        // or 256 entries, so every index lies within its table.
        add(QStringLiteral("pal1"), 40, 1, test_support::kUncompressed,
            {fullPalette.begin(), fullPalette.begin() + 2}, {}, indexes(0x1));
        add(QStringLiteral("pal4"), 40, 4, test_support::kUncompressed,
            {fullPalette.begin(), fullPalette.begin() + 16}, {}, indexes(0xF));
        add(QStringLiteral("pal8"), 40, 8, test_support::kUncompressed, fullPalette, {},
            indexes(0xFF));
        // A 200-entry table with indexes masked to 0x7F, so every index up to 127 is within it;
        // this is the one kind not read in place below.
        add(QStringLiteral("pal8_short_table"), 40, 8, test_support::kUncompressed,
            {fullPalette.begin(), fullPalette.begin() + 200}, {}, indexes(0x7F));
        add(QStringLiteral("rgb16_555"), 40, 16, test_support::kUncompressed, {}, {},
            indexes(0x7FFF));
        // 16-bit pixels with explicit 5-6-5 masks; the uncompressed 16-bit kind above keeps 15
        // bits.
        add(QStringLiteral("rgb16_565"), 40, 16, test_support::kBitFields, {},
            {0xF800, 0x07E0, 0x001F, 0}, indexes(0xFFFF));
        add(QStringLiteral("bgr32_bit_fields"), 40, 32, test_support::kBitFields, {},
            {0x000000FF, 0x0000FF00, 0x00FF0000, 0}, indexes(0xFFFFFFFF));
        // The 56-byte header carries the alpha mask as well.
        add(QStringLiteral("rgb32_alpha_bit_fields"), 56, 32, test_support::kAlphaBitFields, {},
            {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, RedHighPixels(carrier));
    }
    return kinds;
}

// ASSERT on a non-empty list, so a missing data folder fails the test instead of passing with
// nothing checked.
TEST_F(PixelPaths, MalformedBitmapsGiveTheSameOutcomes) {
    const QStringList files =
        BitmapsUnder(QStringLiteral(ZARVENTA_TEST_DATA_DIR "/malformed_bitmaps"));
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        ExpectSameOutcomes(file);
        ExpectSamePixels(file);
    }
}

// Skipped, not failed, when no bitmaps are found in that folder.
TEST_F(PixelPaths, BmpSuiteGivesTheSameOutcomes) {
    const QStringList files = BitmapsUnder(QStringLiteral(ZARVENTA_BMPSUITE_DIR));
    if (files.isEmpty()) {
        GTEST_SKIP() << "no BMP Suite at " ZARVENTA_BMPSUITE_DIR;
    }
    for (const QString& file : files) {
        ExpectSameOutcomes(file);
        ExpectSamePixels(file);
    }
}

TEST_F(PixelPaths, PicturesOfEveryKindGiveTheSameOutcomes) {
    // A width of 37 needs row padding: at 24 bits a row is 111 bytes, padded to 112.
    const CarrierImage carrier = CarrierWithMessage(37, 23);
    for (const auto& [name, bitmap] : EveryKind(carrier)) {
        const QString file = Write(name + ".bmp", BuildBitmap(bitmap));
        ExpectSameOutcomes(file);
        ExpectSamePixels(file);
    }
    // Run-length pictures and other formats are loaded whole either way.
    test_support::BitmapDescription rle;
    // An 8-bit run-length bitmap whose 256 palette entries are all the same colour.
    rle.width = 37;
    rle.height = 23;
    rle.bitsPerPixel = 8;
    rle.compression = test_support::kRle8;
    rle.palette = std::vector<Colour>(256, ColourOf(1, 2, 3));
    rle.pixels = test_support::EncodeRunLength(ValuesOf(carrier, 0xFF), 37, 23, 8);
    ExpectSameOutcomes(Write(QStringLiteral("rle8.bmp"), BuildBitmap(rle)));
    const QString png = Path(QStringLiteral("picture.png"));
    // A 16 by 9 PNG saved by Qt, which the command line can only load whole.
    ASSERT_TRUE(QImage(16, 9, QImage::Format_RGB32).save(png));
    ExpectSameOutcomes(png);
}

TEST_F(PixelPaths, MessagesHiddenInEveryExactKindReadBack) {
    const CarrierImage carrier = CarrierWithMessage(37, 23);
    for (const auto& [name, bitmap] : EveryKind(carrier)) {
        if (!name.startsWith(QStringLiteral("rgb24")) &&
            !name.startsWith(QStringLiteral("rgb32")) &&
            !name.startsWith(QStringLiteral("bgr32"))) {
            continue;  // the depths that keep every colour exactly
        }
        const QString file = Write(name + ".bmp", BuildBitmap(bitmap));
        // Decoded by the pixel path only, with whole set to false; each of these kinds must give
        // back the carrier's hidden message.
        const Outcome decoded =
            Run(false, {CliCommand::kDecode, "Tamik", {}, {}, {}, file.toStdString(), {}});
        EXPECT_EQ(decoded.status, cli::kSuccess) << name.toStdString() << " " << decoded;
        EXPECT_EQ(decoded.out, "Hidden in every kind of bitmap.") << name.toStdString();
    }
}

// Which files stay in their file: the kinds whose every colour follows from the headers
// and the pixel's own bytes; and for an encode, only our own kind of rows.
TEST_F(PixelPaths, WhichPicturesAreReadInPlace) {
    // Only which way each file is opened matters here, so the carrier needs no message.
    const CarrierImage carrier = test_support::NoisyCarrier(37, 23);
    for (const auto& [name, bitmap] : EveryKind(carrier)) {
        const QString file = Write(name + ".bmp", BuildBitmap(bitmap));
        // Every kind but the short table is read in place, and only the bottom-up 24-bit kinds are
        // copied as files for an encode.
        const bool inPlace = !name.startsWith(QStringLiteral("pal8_short_table"));
        const bool copied = name.startsWith(QStringLiteral("rgb24_")) && !name.contains("top_down");
        FileResult<PicturePixels> reading =
            OpenPicturePixels(file.toStdString(), PixelsFor::kReading, QtPictureFormatsLookup);
        FileResult<PicturePixels> copying =
            OpenPicturePixels(file.toStdString(), PixelsFor::kCopying, QtPictureFormatsLookup);
        ASSERT_TRUE(reading && copying) << name.toStdString();
        // A non-null File() means the pixels come from the file itself rather than from a picture
        // loaded whole.
        EXPECT_EQ(reading.value->File() != nullptr, inPlace) << name.toStdString();
        EXPECT_EQ(copying.value->File() != nullptr, copied) << name.toStdString();
    }
    // Rows whose padding is not zero are not what our writer writes: loaded whole.
    BitmapDescription padded;
    padded.width = 3;
    padded.height = 2;
    // Every byte, row padding included, is 0x11.
    padded.pixels = std::vector<std::uint8_t>(24, 0x11);
    const QString file = Write(QStringLiteral("padding.bmp"), BuildBitmap(padded));
    // Still read in place, but not copied for an encode, and both ways must still agree.
    EXPECT_EQ(OpenPicturePixels(file.toStdString(), PixelsFor::kReading, QtPictureFormatsLookup)
                      .value->File() != nullptr,
              true);
    EXPECT_EQ(OpenPicturePixels(file.toStdString(), PixelsFor::kCopying, QtPictureFormatsLookup)
                  .value->File(),
              nullptr);
    ExpectSameOutcomes(file);
}

TEST_F(PixelPaths, EncodeOverItsOwnInputGivesTheSameFile) {
    const CarrierImage carrier = test_support::NoisyCarrier(41, 17);
    const QString first = Path(QStringLiteral("first.bmp"));
    const QString second = Path(QStringLiteral("second.bmp"));
    ASSERT_TRUE(SaveBitmap(carrier, first));
    ASSERT_TRUE(SaveBitmap(carrier, second));
    // Both files start equal, and each is encoded over itself, one per way. Because output equals
    // input, Run keeps the file, so both the outcomes and the files written must match.
    const auto encode = [this](bool whole, const QString& path) {
        return Run(whole, {CliCommand::kEncode,
                           "Tamik",
                           {},
                           "over itself",
                           {},
                           path.toStdString(),
                           path.toStdString()});
    };
    EXPECT_EQ(encode(false, first), encode(true, second));
    EXPECT_EQ(Contents(first), Contents(second));
}

// A message long against the picture is hidden in the whole picture loaded, and read
// back from the pixel data read whole once the walk has read many pixels one by one:
// the same file and the same message either way.
TEST_F(PixelPaths, LongWalksGiveTheSameFileAndMessage) {
    // 101 by 99 is 9999 pixels, against a message of 5001 bytes.
    const QString input = Path(QStringLiteral("input.bmp"));
    ASSERT_TRUE(SaveBitmap(test_support::NoisyCarrier(101, 99), input));
    const std::string message(5000, 'x');
    const std::string output = Path(QStringLiteral("long.bmp")).toStdString();
    const CliArguments encode{CliCommand::kEncode, "Tamik", {}, message + "y", {},
                              input.toStdString(), output};
    // The whole-picture encode must succeed, and the pixel path must give an equal outcome and
    // output file.
    const Outcome whole = Run(true, encode);
    EXPECT_EQ(whole.status, cli::kSuccess) << whole;
    EXPECT_EQ(Run(false, encode), whole);
    // The encoded picture is loaded and saved back over input, so the decode reads a file this
    // program's writer wrote. That decode must give the message and match the whole-picture
    // decode.
    ASSERT_TRUE(SaveBitmap(LoadPicture(QString::fromStdString(output)).value->carrier, input));
    const CliArguments decode{CliCommand::kDecode, "Tamik", {}, {}, {}, input.toStdString(), {}};
    EXPECT_EQ(Run(false, decode).out, message + "y");
    EXPECT_EQ(Run(false, decode), Run(true, decode));
}

// A file that shrinks while its pixels are read gives a file error, never a decode of
// made-up pixels.
TEST_F(PixelPaths, FileThatShrinksWhileReadIsAFileError) {
    const QString file = Path(QStringLiteral("shrinks.bmp"));
    ASSERT_TRUE(SaveBitmap(CarrierWithMessage(40, 30), file));
    FileResult<PicturePixels> opened =
        OpenPicturePixels(file.toStdString(), PixelsFor::kReading, QtPictureFormatsLookup);
    ASSERT_TRUE(opened && opened.value->File());
    // The file is cut to 100 bytes after it was opened and before any pixel is read.
    ASSERT_EQ(::truncate(file.toLocal8Bit().constData(), 100), 0);
    // The last pixel, index 1199, lies past those 100 bytes, so it reads as kInvalidColour and a
    // read failure is recorded.
    EXPECT_EQ(opened.value->Pixels().ColourAtIndex(40 * 30 - 1), kInvalidColour);
    ASSERT_TRUE(opened.value->Failure());
    EXPECT_TRUE(opened.value->Failure()->starts_with("the file cannot be read: "));
}

}  // namespace
}  // namespace zarventa
