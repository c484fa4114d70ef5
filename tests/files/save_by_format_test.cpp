/*
 * Tests how a save's format is chosen from the file name's extension, and that SavePicture writes
 * PNG or bitmap to match. Each NameCase gives a name, the expected format (empty when refused) and
 * the start of the refusal message. The same table is asked through the QString entry point and
 * the byte-string one, and they must agree on both value and message. A name with no extension or
 * an unknown one falls to bitmap, while lossy and unwritten formats are refused.
 */
#include "files/save_by_format.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "codec/testing/noisy_carrier.h"
#include "files/picture_file.h"
#include "tests/support/carrier_matchers.h"
#include "tests/support/test_files.h"

namespace zarventa {
namespace {

struct NameCase {
    const char* name;
    std::optional<SavedFormat> format;
    const char* refusalStart;  // for refused names
};

class OutputFormatForNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputFormatForNameTest, ChoosesByTheExtension) {
    const NameCase& c = GetParam();
    const FileResult<SavedFormat> choice = OutputFormatForName(QString::fromUtf8(c.name));
    // Comparing the optionals checks both that a format was chosen and which one.
    EXPECT_EQ(choice.value, c.format);
    if (c.format) {
        EXPECT_TRUE(choice.error.empty());
    } else {
        // Every refusal starts with its own reason and ends with the same advice.
        EXPECT_TRUE(choice.error.starts_with(c.refusalStart)) << choice.error;
        EXPECT_TRUE(choice.error.ends_with("choose a name ending in .png or .bmp"));
    }
    // The command line asks by the name's bytes, and must hear the same.
    const FileResult<SavedFormat> byBytes = OutputFormatForFileName(c.name);
    EXPECT_EQ(byBytes.value, c.format);
    EXPECT_EQ(byBytes.error, choice.error);
}

TEST(OutputFormatForFileName, NamesThatAreNotUtf8ChooseByTheirExtensionToo) {
    // Bytes that are not valid UTF-8 before the extension do not stop the choice; in the last case
    // such a byte sits inside the extension, which then is not png and falls to bitmap.
    EXPECT_EQ(OutputFormatForFileName("/tmp/caf\xE9.png").value, SavedFormat::kPng);
    EXPECT_EQ(OutputFormatForFileName("/tmp/\xFF\xFE.bmp").value, SavedFormat::kBitmap);
    EXPECT_EQ(OutputFormatForFileName("/tmp/\xFF.JPG").value, std::nullopt);
    EXPECT_EQ(OutputFormatForFileName("/tmp/a.\xE9png").value, SavedFormat::kBitmap);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OutputFormatForNameTest,
    ::testing::Values(NameCase{"/tmp/a.png", SavedFormat::kPng, ""},
                      NameCase{"/tmp/HOLIDAY.PnG", SavedFormat::kPng, ""},
                      NameCase{"/tmp/a.bmp", SavedFormat::kBitmap, ""},
                      NameCase{"/tmp/a", SavedFormat::kBitmap, ""},
                      NameCase{"/tmp/a.txt", SavedFormat::kBitmap, ""},
                      NameCase{"/tmp/a.png.bak", SavedFormat::kBitmap, ""},
                      NameCase{"/tmp/dir.png/a", SavedFormat::kBitmap, ""},
                      NameCase{"/tmp/a.jpg", std::nullopt, "JPEG is a lossy format"},
                      NameCase{"/tmp/a.JPEG", std::nullopt, "JPEG is a lossy format"},
                      NameCase{"/tmp/a.webp", std::nullopt, "WebP is a lossy format"},
                      NameCase{"/tmp/a.heic", std::nullopt, "HEIF is a lossy format"},
                      NameCase{"/tmp/a.gif", std::nullopt, "Zarventa does not write GIF files"},
                      NameCase{"/tmp/a.tif", std::nullopt, "Zarventa does not write TIF files"},
                      NameCase{"/tmp/a.TIFF", std::nullopt, "Zarventa does not write TIFF files"},
                      NameCase{"/tmp/a.ppm", std::nullopt, "Zarventa does not write PPM files"}));

TEST(SavePicture, WritesPngOrBitmapByNameAndNothingForARefusedName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CarrierImage carrier = test_support::NoisyCarrier(11, 7);
    // An upper-case extension still picks PNG, and the bitmap must equal the test support's own
    // bitmap encoding of the carrier byte for byte.
    const QString png = dir.filePath(QStringLiteral("x.PNG"));
    const QString bitmap = dir.filePath(QStringLiteral("x.bmp"));
    ASSERT_TRUE(SavePicture(carrier, png));
    ASSERT_TRUE(SavePicture(carrier, bitmap));
    EXPECT_TRUE(test_support::Contents(png).startsWith("\x89PNG"));
    EXPECT_EQ(test_support::Contents(bitmap), test_support::BitmapBytes(carrier));
    for (const QString& path : {png, bitmap}) {
        const FileResult<LoadedPicture> read = LoadPicture(path);
        ASSERT_TRUE(read);
        EXPECT_TRUE(test_support::SamePixels(read.value->carrier, carrier));
    }

    const QString jpeg = dir.filePath(QStringLiteral("x.jpg"));
    const FileOutcome refused = SavePicture(carrier, jpeg);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.error.empty());
    // A refused name writes no file, so the folder still holds only the two files saved before it.
    EXPECT_FALSE(QFile::exists(jpeg));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

}  // namespace
}  // namespace zarventa
