/*
 * Tests saving a carrier as a bitmap: the written bytes must equal EncodeBitmap's output and load
 * back, an earlier file at the target must be replaced, and any failure must leave the earlier
 * file as the only file in the directory, with the device's error text in the message. Two
 * QIODevice wrappers, handed to SaveBitmap by a factory that receives the opened file, imitate a
 * full disk and a device that accepts at most 1000 bytes per call. The fixture owns the temporary
 * directory and the target path.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string_view>

#include "bitmap/bitmap_format.h"
#include "codec/testing/noisy_carrier.h"
#include "files/picture_file.h"
#include "tests/support/carrier_matchers.h"
#include "tests/support/test_files.h"

namespace zarventa {
namespace {

using test_support::Contents;

using test_support::SamePixels;

// The failing device reports this text, and the tests expect it verbatim after the prefix.
const QString kDiskFull = QStringLiteral("No space left on device");

// Passes the first `limit` bytes on to the file, then fails as a full disk would.
class FailingDevice : public QIODevice {
  public:
    // Opens itself write-only, so writes go through at once.
    FailingDevice(QIODevice& target, qint64 limit) : target_(target), limit_(limit) {
        open(QIODevice::WriteOnly);
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // For example, with a limit of 30 and nothing written, a 54-byte write passes 30 bytes and
        // returns -1; later writes pass nothing.
        if (written_ + size > limit_) {
            const qint64 part = limit_ - written_;
            if (part > 0) {
                target_.write(data, part);
                written_ += part;
            }
            setErrorString(kDiskFull);
            return -1;
        }
        written_ += size;
        return target_.write(data, size);
    }

  private:
    QIODevice& target_;
    qint64 limit_;
    qint64 written_ = 0;
};

// Takes at most a few bytes per call, as a file near a size limit or a pipe may.
class ShortWritingDevice : public QIODevice {
  public:
    explicit ShortWritingDevice(QIODevice& target) : target_(target) { open(QIODevice::WriteOnly); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // Returns the count the target took, at most 1000, so the saver must keep writing until
        // every byte is done.
        return target_.write(data, std::min<qint64>(size, 1000));
    }

  private:
    QIODevice& target_;
};

class SaveBitmapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        target_ = dir_.filePath(QStringLiteral("carrier.bmp"));
    }

    // Puts an earlier picture at the target and returns its bytes.
    QByteArray PlaceEarlierFile() {
        // The earlier file is itself saved from a different 4 x 3 carrier, so its bytes differ
        // from every later save.
        EXPECT_TRUE(SaveBitmap(test_support::NoisyCarrier(4, 3, 99), target_));
        return Contents(target_);
    }

    // Lists only files, so a temporary left behind by a failed save would appear here.
    QStringList FilesInDir() const { return QDir(dir_.path()).entryList(QDir::Files); }

    QTemporaryDir dir_;
    QString target_;
};

TEST_F(SaveBitmapTest, WritesTheEncodedBitmapWhichLoadsBackExactly) {
    const CarrierImage carrier = test_support::NoisyCarrier(31, 17, 1);
    const FileOutcome save = SaveBitmap(carrier, target_);
    ASSERT_TRUE(save) << save.error;
    EXPECT_TRUE(save.error.empty());
    const std::vector<std::uint8_t> expected = EncodeBitmap(carrier);
    EXPECT_EQ(Contents(target_), QByteArray(reinterpret_cast<const char*>(expected.data()),
                                            static_cast<qsizetype>(expected.size())));
    const FileResult<LoadedPicture> load = LoadPicture(target_);
    ASSERT_TRUE(load) << load.error;
    EXPECT_TRUE(load.value->isBitmap);
    EXPECT_TRUE(SamePixels(load.value->carrier, carrier));
}

TEST_F(SaveBitmapTest, ReplacesAnEarlierFileWhateverItsName) {
    PlaceEarlierFile();
    const CarrierImage carrier = test_support::NoisyCarrier(700, 500, 2);  // several pieces
    ASSERT_TRUE(SaveBitmap(carrier, target_));
    const FileResult<LoadedPicture> load = LoadPicture(target_);
    ASSERT_TRUE(load) << load.error;
    EXPECT_TRUE(SamePixels(load.value->carrier, carrier));
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("carrier.bmp")});
}

TEST_F(SaveBitmapTest, AWriteThatFailsMidwayLeavesTheEarlierFileAndSaysWhy) {
    const QByteArray earlier = PlaceEarlierFile();
    const CarrierImage carrier = test_support::NoisyCarrier(700, 500, 3);
    // The limits run from failing on the first byte to failing one byte short of the whole file.
    for (const qint64 limit : {qint64{0}, qint64{30}, qint64{54}, qint64{1} << 20,
                               static_cast<qint64>(EncodedBitmapSize(carrier)) - 1}) {
        SCOPED_TRACE(limit);
        // The factory wraps the file the saver opened, so the failure reaches the real save path.
        const FileOutcome save = SaveBitmap(carrier, target_, [limit](QIODevice& file) {
            return std::make_unique<FailingDevice>(file, limit);
        });
        EXPECT_FALSE(save);
        EXPECT_EQ(save.error, "the file cannot be written: " + kDiskFull.toStdString());
        // A failed save must leave the earlier bytes exactly as they were and no other file beside
        // them.
        EXPECT_EQ(Contents(target_), earlier);
        EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("carrier.bmp")}) << "left a temporary";
    }
}

TEST_F(SaveBitmapTest, ShortWritesAreContinuedUntilTheWholePictureIsWritten) {
    const CarrierImage carrier = test_support::NoisyCarrier(70, 50, 6);
    const FileOutcome save = SaveBitmap(carrier, target_, [](QIODevice& file) {
        return std::make_unique<ShortWritingDevice>(file);
    });
    ASSERT_TRUE(save) << save.error;
    const std::vector<std::uint8_t> expected = EncodeBitmap(carrier);
    EXPECT_EQ(Contents(target_), QByteArray(reinterpret_cast<const char*>(expected.data()),
                                            static_cast<qsizetype>(expected.size())));
}

TEST_F(SaveBitmapTest, TheDeviceFormReportsAFailureMidway) {
    QByteArray sink;
    QBuffer buffer(&sink);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    // Fails after 100 bytes of an in-memory buffer; the device form must pass on the same error as
    // the file form.
    FailingDevice device(buffer, 100);
    const FileOutcome save = SaveBitmapTo(test_support::NoisyCarrier(40, 40, 4), device);
    EXPECT_FALSE(save);
    EXPECT_EQ(save.error, "the file cannot be written: " + kDiskFull.toStdString());
}

TEST_F(SaveBitmapTest, ATargetThatCannotBeCreatedIsRefusedWithItsReason) {
    const QString aFile = dir_.filePath(QStringLiteral("plain"));
    {
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    // A missing parent, a parent that is a file, and a target that is a folder.
    const QString targets[] = {
        dir_.filePath(QStringLiteral("missing/carrier.bmp")),  // parent missing
        aFile + QStringLiteral("/carrier.bmp"),                // parent is a file
        dir_.filePath(QStringLiteral("folder")),               // the target is a folder
    };
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        const FileOutcome save = SaveBitmap(test_support::NoisyCarrier(3, 3, 5), target);
        EXPECT_FALSE(save);
        EXPECT_TRUE(save.error.starts_with("the file cannot be written: ")) << save.error;
        EXPECT_GT(save.error.size(), std::string_view("the file cannot be written: ").size());
    }
    // Neither the folder nor the plain file is changed by the refused saves.
    EXPECT_TRUE(QFileInfo(dir_.filePath(QStringLiteral("folder"))).isDir());
    EXPECT_EQ(Contents(aFile), QByteArray());
}

TEST_F(SaveBitmapTest, AnEmptyCarrierIsNotSavedAndTheEarlierFileStays) {
    const QByteArray earlier = PlaceEarlierFile();
    // A default-constructed carrier is refused with its own message, and the earlier file stays
    // untouched.
    const FileOutcome save = SaveBitmap(CarrierImage(), target_);
    EXPECT_FALSE(save);
    EXPECT_EQ(save.error, "there is no picture to save");
    EXPECT_EQ(Contents(target_), earlier);
}

}  // namespace
}  // namespace zarventa
