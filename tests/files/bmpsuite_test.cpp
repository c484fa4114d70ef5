// The BMP Suite, read in place from the shared folder next to the project when it is
// there (as in CI): good pictures exact against ImageMagick, bad ones refused, and
// questionable ones refused or loaded the same way every time.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cstring>
#include <iostream>
#include <vector>

#include "files/picture_file.h"
#include "tests/support/carrier_matchers.h"
#include "tests/support/external_decoders.h"

namespace zarventa {
namespace {

using test_support::DecodeWithImageMagick;
using test_support::SamePixels;

const QString kSuiteDir = QStringLiteral(ZARVENTA_BMPSUITE_DIR);

QStringList PicturesIn(const QString& folder) {
    const QDir dir(kSuiteDir + QLatin1Char('/') + folder);
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name)) {
        paths << dir.filePath(name);
    }
    return paths;
}

// Fills freed heap blocks of about the carrier's size with a pattern, so that a reader
// that hands out uninitialised memory gives different pixels on the next load.
void PoisonHeap(std::size_t bytes, std::uint8_t pattern) {
    std::vector<std::vector<std::uint8_t>> blocks;
    blocks.reserve(8);
    for (int i = 0; i < 8; ++i) {
        blocks.emplace_back(bytes + static_cast<std::size_t>(i) * 64, pattern);
    }
}

std::size_t CarrierBytes(const FileResult<LoadedPicture>& load) {
    return load ? load.value->carrier.Pixels().size() * sizeof(Colour) : 4096;
}

// Loads the picture twice, with the heap poisoned differently before each load, and
// checks that both loads agree.
FileResult<LoadedPicture> LoadTwiceAlike(const QString& path) {
    const FileResult<LoadedPicture> probe = LoadPicture(path);
    PoisonHeap(CarrierBytes(probe), 0xA5);
    FileResult<LoadedPicture> first = LoadPicture(path);
    PoisonHeap(CarrierBytes(probe), 0x5A);
    const FileResult<LoadedPicture> second = LoadPicture(path);
    EXPECT_EQ(first.value.has_value(), second.value.has_value());
    EXPECT_EQ(first.error, second.error);
    if (first && second) {
        EXPECT_TRUE(SamePixels(second.value->carrier, first.value->carrier))
            << "second load differs";
    }
    return first;
}

void ExpectUserText(const std::string& utf8) {
    const QString error = QString::fromStdString(utf8);
    ASSERT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.front().isLower()) << error.toStdString();
    EXPECT_FALSE(error.endsWith(QLatin1Char('.'))) << error.toStdString();
}

void Report(const QString& path, const FileResult<LoadedPicture>& load) {
    std::cout << QFileInfo(path).fileName().toStdString() << ": "
              << (load ? "loaded" : "refused: " + load.error) << '\n';
}

class BmpSuite : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QFileInfo(kSuiteDir).isDir()) {
            GTEST_SKIP() << "no BMP Suite at " << kSuiteDir.toStdString();
        }
    }
};

TEST_F(BmpSuite, GoodPicturesLoadExactlyAsImageMagickDecodesThem) {
    const QStringList paths = PicturesIn(QStringLiteral("g"));
    ASSERT_FALSE(paths.isEmpty());
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const FileResult<LoadedPicture> load = LoadPicture(path);
        ASSERT_TRUE(load) << load.error;
        EXPECT_TRUE(load.value->isBitmap);
        QString why;
        const std::optional<CarrierImage> reference = DecodeWithImageMagick(path, &why);
        ASSERT_TRUE(reference) << why.toStdString();
        EXPECT_TRUE(SamePixels(load.value->carrier, *reference));
    }
}

TEST_F(BmpSuite, NonsquarePixelsLoadAtTheirPixelSize) {
    const FileResult<LoadedPicture> load =
        LoadPicture(kSuiteDir + QStringLiteral("/g/pal8nonsquare.bmp"));
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.value->carrier.Width(), 127);
    EXPECT_EQ(load.value->carrier.Height(), 32);
}

TEST_F(BmpSuite, BadPicturesAreRefusedUnlessTheirFaultLeavesThePixelsAlone) {
    // Faults in fields that no pixel depends on, and an index beyond the palette, which
    // may also be shown as black.
    const QSet<QString> mayLoad = {
        QStringLiteral("badbitssize.bmp"),  QStringLiteral("badfilesize.bmp"),
        QStringLiteral("baddens1.bmp"),     QStringLiteral("baddens2.bmp"),
        QStringLiteral("pal8badindex.bmp"),
    };
    const QStringList paths = PicturesIn(QStringLiteral("b"));
    ASSERT_FALSE(paths.isEmpty());
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const FileResult<LoadedPicture> load = LoadTwiceAlike(path);
        Report(path, load);
        if (load) {
            EXPECT_TRUE(mayLoad.contains(QFileInfo(path).fileName())) << "loaded";
        } else {
            ExpectUserText(load.error);
        }
    }
}

TEST_F(BmpSuite, QuestionablePicturesAreRefusedOrLoadTheSameEveryTime) {
    const QStringList paths = PicturesIn(QStringLiteral("q"));
    ASSERT_FALSE(paths.isEmpty());
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const FileResult<LoadedPicture> load = LoadTwiceAlike(path);
        Report(path, load);
        if (!load) {
            ExpectUserText(load.error);
        }
    }
}

TEST_F(BmpSuite, TheBitmapArrayIsRefused) {
    for (const QString& path : PicturesIn(QStringLiteral("x"))) {
        SCOPED_TRACE(path.toStdString());
        const FileResult<LoadedPicture> load = LoadPicture(path);
        EXPECT_FALSE(load);
        Report(path, load);
        ExpectUserText(load.error);
    }
}

}  // namespace
}  // namespace zarventa
