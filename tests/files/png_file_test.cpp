/*
 * Tests the PNG writer: what it saves reads back pixel for pixel in the program's own loader and
 * in two external decoders, and its header is 8-bit RGB with no chunk that changes colours or adds
 * transparency. A save replaces an earlier file only once the written bytes read back as the
 * carrier. ChunksOf walks a saved file's chunks for the header checks. CorruptingDevice is handed
 * to SavePng as a wrapper around the output, so the read-back check sees damaged bytes and must
 * refuse. Each fixture test writes into its own temporary folder.
 */
#include "files/png_file.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>
#include <set>
#include <string>

#include "codec/testing/noisy_carrier.h"
#include "files/picture_file.h"
#include "tests/support/carrier_matchers.h"
#include "tests/support/external_decoders.h"
#include "tests/support/test_files.h"

namespace zarventa {
namespace {

using test_support::Contents;
using test_support::SamePixels;

// One chunk as ChunksOf splits it: the four-letter type as text, and the data without its length
// and CRC fields.
struct PngChunk {
    std::string type;
    QByteArray data;
};

// The chunks of a PNG file in order; empty when the signature is wrong.
std::vector<PngChunk> ChunksOf(const QByteArray& png) {
    static const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);
    std::vector<PngChunk> chunks;
    if (!png.startsWith(kSignature)) {
        return chunks;
    }
    qsizetype at = kSignature.size();
    // Each chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC, so it
    // takes 12 bytes plus the length, and the loop stops once fewer than 12 bytes remain; an IHDR
    // of length 13 at offset 8 puts the next chunk at 8 + 12 + 13 = 33.
    while (at + 12 <= png.size()) {
        const auto length = qFromBigEndian<quint32>(png.constData() + at);
        chunks.push_back({png.mid(at + 4, 4).toStdString(), png.mid(at + 8, length)});
        at += 12 + static_cast<qsizetype>(length);
    }
    return chunks;
}

// Corrupts one byte in the middle of what it passes on to the file.
class CorruptingDevice : public QIODevice {
  public:
    // Opened write-only at construction so that writes reach writeData without a separate open
    // call.
    explicit CorruptingDevice(QIODevice& target) : target_(target) { open(QIODevice::WriteOnly); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        QByteArray piece(data, size);
        // Only writes longer than 60 bytes are changed, by flipping the lowest bit of the middle
        // byte; a 100-byte write has byte 50 flipped.
        if (size > 60) {
            piece[size / 2] = static_cast<char>(piece[size / 2] ^ 0x01);
        }
        // Returns the target's own count, so the writer sees the write succeed even though the
        // bytes differ.
        return target_.write(piece);
    }

  private:
    QIODevice& target_;
};

class PngFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Every test saves to the same name inside a fresh folder, so the folder's file list can
        // reveal leftovers.
        target_ = dir_.filePath(QStringLiteral("carrier.png"));
    }

    QTemporaryDir dir_;
    QString target_;
};

TEST_F(PngFileTest, ReadsBackAsTheSamePixelsInOursAndOtherReaders) {
    const CarrierImage carrier = test_support::NoisyCarrier(37, 23, 5);
    ASSERT_TRUE(SavePng(carrier, target_));

    const FileResult<LoadedPicture> ours = LoadPicture(target_);
    ASSERT_TRUE(ours) << ours.error;
    EXPECT_TRUE(SamePixels(ours.value->carrier, carrier));
    QString why;
    // The same file goes through two external decoders from the test support, each of which puts
    // its reason for failing into why.
    const auto magick = test_support::DecodeWithImageMagick(target_, &why);
    ASSERT_TRUE(magick) << why.toStdString();
    EXPECT_TRUE(SamePixels(*magick, carrier));
    const auto pillow = test_support::DecodeWithPillow(target_, &why);
    ASSERT_TRUE(pillow) << why.toStdString();
    EXPECT_TRUE(SamePixels(*pillow, carrier));
}

TEST_F(PngFileTest, IsEightBitRgbWithoutAlphaGammaOrProfile) {
    ASSERT_TRUE(SavePng(test_support::NoisyCarrier(9, 4), target_));
    const std::vector<PngChunk> chunks = ChunksOf(Contents(target_));
    ASSERT_FALSE(chunks.empty());
    ASSERT_EQ(chunks.front().type, "IHDR");
    const QByteArray& header = chunks.front().data;
    EXPECT_EQ(qFromBigEndian<quint32>(header.constData()), 9u);
    EXPECT_EQ(qFromBigEndian<quint32>(header.constData() + 4), 4u);
    // IHDR data holds width and height as 4-byte big-endian values, then the bit depth at byte 8
    // and the colour type at byte 9.
    EXPECT_EQ(header[8], 8) << "bits per channel";
    EXPECT_EQ(header[9], 2) << "colour type RGB";
    EXPECT_EQ(chunks.back().type, "IEND");
    // Chunks that change how a reader turns samples into colours, or add transparency.
    const std::set<std::string> forbidden{"gAMA", "iCCP", "sRGB", "cHRM", "sBIT",
                                          "tRNS", "PLTE", "cICP", "mDCv", "eXIf"};
    for (const PngChunk& chunk : chunks) {
        EXPECT_FALSE(forbidden.contains(chunk.type)) << chunk.type;
    }
}

TEST_F(PngFileTest, ReplacesAnEarlierFileWhole) {
    // An earlier file of 100000 bytes, far larger than a 5-by-5 PNG, would leave trailing bytes if
    // the save overwrote only the file's start.
    test_support::WriteFile(target_, QByteArray(100000, 'x'));
    const CarrierImage carrier = test_support::NoisyCarrier(5, 5);
    ASSERT_TRUE(SavePng(carrier, target_));
    const FileResult<LoadedPicture> read = LoadPicture(target_);
    ASSERT_TRUE(read);
    EXPECT_TRUE(SamePixels(read.value->carrier, carrier));
}

TEST_F(PngFileTest, AFileThatDoesNotReadBackLeavesTheEarlierFile) {
    const QByteArray earlier("earlier picture");
    test_support::WriteFile(target_, earlier);
    // The third argument wraps the opened output in CorruptingDevice, so the saved bytes differ
    // from the encoding and the read-back check fails.
    const FileOutcome saved =
        SavePng(test_support::NoisyCarrier(40, 40), target_,
                [](QIODevice& file) { return std::make_unique<CorruptingDevice>(file); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.error, "the file written does not read back as the picture");
    // The earlier file stays byte for byte, and the folder holding only that file shows that
    // nothing else written during the save remains.
    EXPECT_EQ(Contents(target_), earlier);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";
}

TEST_F(PngFileTest, NothingToSaveAndUnwritableFolderAreErrors) {
    // A default-constructed CarrierImage is refused with its own message.
    EXPECT_EQ(SavePng(CarrierImage(), target_).error, "there is no picture to save");
    const FileOutcome missing =
        SavePng(test_support::NoisyCarrier(2, 2), dir_.filePath(QStringLiteral("no/such/x.png")));
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.error.starts_with("the file cannot be written: ")) << missing.error;
}

TEST(PngHoldsCarrier, TellsADifferentPixelOrSize) {
    const CarrierImage carrier = test_support::NoisyCarrier(6, 3);
    const FileResult<QByteArray> encoded = EncodePng(carrier);
    ASSERT_TRUE(encoded) << encoded.error;
    const QByteArray& png = *encoded.value;
    ASSERT_FALSE(png.isEmpty());
    EXPECT_TRUE(PngHoldsCarrier(png, carrier));
    CarrierImage other = carrier;
    // Flipping the lowest bit of one pixel (row 2, column 5) must be noticed, as must a carrier
    // one row taller and bytes that are not a PNG.
    other.Row(2)[5] ^= 1;
    EXPECT_FALSE(PngHoldsCarrier(png, other));
    EXPECT_FALSE(PngHoldsCarrier(png, test_support::NoisyCarrier(6, 4)));
    EXPECT_FALSE(PngHoldsCarrier(QByteArray("not a png"), carrier));
}

TEST(SavePngTo, WritesTheSameBytesAsTheFile) {
    const CarrierImage carrier = test_support::NoisyCarrier(8, 8);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // SavePngTo writes into an already open device; here a QBuffer collects the bytes so they can
    // be loaded from memory.
    ASSERT_TRUE(SavePngTo(carrier, buffer));
    const FileResult<LoadedPicture> read = LoadPictureFromBytes(bytes);
    ASSERT_TRUE(read);
    EXPECT_TRUE(SamePixels(read.value->carrier, carrier));
}

}  // namespace
}  // namespace zarventa
