// The bounds that every picture passes before a reader sees it: the pixel limit by the
// size a header declares, PNG text and profile chunks beyond their allowance left out,
// and a stream refused by its first bytes.

#include "files/picture_limits.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QImage>
#include <string>
#include <vector>

#include "codec/testing/noisy_carrier.h"
#include "files/carrier_qimage.h"
#include "files/picture_file.h"
#include "files/picture_file_load.h"

namespace zarventa {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the most significant byte first, the order PNG uses for lengths and checksums.
void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Lays out length, type, data and CRC; the CRC is chained over the four type bytes and then the
// data, leaving out the length.
Bytes Chunk(const std::string& type, const Bytes& data) {
    Bytes chunk;
    PutBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    const auto crc =
        crc32(crc32(0, chunk.data() + 4, 4), data.data(), static_cast<uInt>(data.size()));
    PutBigEndian(chunk, static_cast<std::uint32_t>(crc));
    return chunk;
}

// Compresses that many bytes of 'A' at level 9; a run of one byte shrinks greatly, so the chunk
// stays small while it inflates to the full count.
Bytes Compressed(std::size_t zeros) {
    const Bytes plain(zeros, 'A');
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 9),
              Z_OK);
    out.resize(size);
    return out;
}

// Keyword, a NUL separator, then the rest: the layout with which text and profile chunks begin.
Bytes Keyword(const std::string& keyword, const Bytes& rest) {
    Bytes data(keyword.begin(), keyword.end());
    data.push_back(0);
    data.insert(data.end(), rest.begin(), rest.end());
    return data;
}

// Each case compares its width and one sample pixel with this fixed picture.
const CarrierImage kPicture = test_support::NoisyCarrier(7, 5, 3);

// Our PNG of kPicture, with `extra` chunks put right after its IHDR.
Bytes PngWith(const std::vector<Bytes>& extra) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(ImageFromCarrier(kPicture).save(&buffer, "PNG"));
    Bytes bytes(png.begin(), png.end());
    // Skips the 8-byte signature and the 25-byte IHDR chunk (4 length, 4 type, 13 data, 4 CRC);
    // advancing past each inserted chunk keeps the extras in their given order.
    auto at = bytes.begin() + 8 + 25;  // signature and IHDR
    for (const Bytes& chunk : extra) {
        at = bytes.insert(at, chunk.begin(), chunk.end()) +
             static_cast<std::ptrdiff_t>(chunk.size());
    }
    return bytes;
}

// Only a signature and a header with no pixel data: bit depth 8, colour type 2, then zero
// compression, filter and interlace bytes.
Bytes Ihdr(std::uint32_t width, std::uint32_t height) {
    Bytes data;
    PutBigEndian(data, width);
    PutBigEndian(data, height);
    data.insert(data.end(), {8, 2, 0, 0, 0});
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const Bytes ihdr = Chunk("IHDR", data);
    png.insert(png.end(), ihdr.begin(), ihdr.end());
    return png;
}

Bytes Of(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

TEST(PictureLimits, ChunksBeyondTheirAllowanceAreLeftOutAndThePixelsStay) {
    // 300 identical text chunks, more than kMostPngTextChunks, so the surplus is expected to be
    // dropped.
    const std::vector<Bytes> manyTexts(300, Chunk("tEXt", Keyword("Comment", Of("short"))));
    // The 0 after the keyword is the compression method byte that zTXt and iCCP carry.
    Bytes zTxt = {0};
    // 3 << 20 is 3 MiB and 5 << 20 is 5 MiB of inflated data.
    const Bytes inflating = Compressed(3 << 20);
    zTxt.insert(zTxt.end(), inflating.begin(), inflating.end());
    Bytes profile = {0};
    const Bytes largeProfile = Compressed(5 << 20);
    profile.insert(profile.end(), largeProfile.begin(), largeProfile.end());
    Bytes smallProfile = {0};
    const Bytes small = Compressed(1000);
    smallProfile.insert(smallProfile.end(), small.begin(), small.end());
    struct Case {
        const char* what;
        std::vector<Bytes> chunks;
        std::size_t leftOut;  // chunks
    };
    const Case cases[] = {
        {"a few texts", {Chunk("tEXt", Keyword("Title", Of("kept")))}, 0},
        {"more texts than allowed", manyTexts, 300 - kMostPngTextChunks},
        {"a zTXt that inflates to 3 MiB", {Chunk("zTXt", Keyword("Comment", zTxt))}, 1},
        {"a profile that inflates to 5 MiB", {Chunk("iCCP", Keyword("icc", profile))}, 1},
        {"a second profile",
         {Chunk("iCCP", Keyword("icc", smallProfile)), Chunk("iCCP", Keyword("icc", smallProfile))},
         1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const Bytes png = PngWith(test.chunks);
        Bytes trimmed;
        const auto bounded = BoundedPictureBytes(png, trimmed);
        ASSERT_TRUE(bounded) << bounded.error;
        // Every dropped chunk in a case matches the last one in size, so the bytes removed must
        // equal the count times that size; for two profiles, only the second is removed.
        const std::size_t dropped = png.size() - bounded.value->size();
        EXPECT_EQ(dropped == 0, test.leftOut == 0);
        if (test.leftOut > 0) {
            EXPECT_EQ(dropped, test.leftOut * test.chunks.back().size());
        }
        // The trimmed bytes must still decode to the same picture.
        const FileResult<LoadedPicture> loaded = LoadPictureFromBytes(*bounded.value);
        ASSERT_TRUE(loaded) << loaded.error;
        EXPECT_EQ(loaded.value->carrier.Width(), kPicture.Width());
        EXPECT_EQ(loaded.value->carrier.ColourAtIndex(9), kPicture.ColourAtIndex(9));
    }
}

TEST(PictureLimits, APictureIsRefusedByTheSizeItsHeaderDeclares) {
    struct Case {
        Bytes start;
        bool refused;
    };
    const Case cases[] = {
        {Ihdr(8000, 6000), false},  // the benchmarks' pictures
        {Ihdr(8000, 6251), true},   // 50,008,000 pixels
        {Ihdr(0xffffffff, 0xffffffff), true},
        {Of("P6\n7071 7071\n255\n"), false},
        {Of("P5 # comment\n10000 10000 255\n"), true},
        {{0xff, 0xd8, 0xff, 0xe0, 0, 4, 0, 0, 0xff, 0xc0, 0, 17, 8, 0x27, 0x10, 0x27, 0x10, 3},
         true},
        {{0xff, 0xd8, 0xff, 0xc2, 0, 17, 8, 0x17, 0x70, 0x1f, 0x40, 3}, false},  // 6000 x 8000
    };
    for (const Case& test : cases) {
        Bytes trimmed;
        const auto bounded = BoundedPictureBytes(test.start, trimmed);
        EXPECT_EQ(!bounded, test.refused) << bounded.error;
        // The stream check on the start alone must agree with the whole-buffer check.
        EXPECT_EQ(!RefusalOfStart(test.start).empty(), test.refused);
        if (test.refused) {
            EXPECT_NE(bounded.error.find("more than the 50,000,000 that Zarventa opens"),
                      std::string::npos)
                << bounded.error;
        }
    }
}

TEST(PictureLimits, AStreamIsRefusedAsSoonAsItsStartRulesItOut) {
    Bytes bitmapZeros = Of("BM");
    bitmapZeros.resize(4096);
    Bytes pngZeros = Ihdr(1, 1);
    pngZeros.resize(8);
    // Cutting to 8 bytes and padding with zeros keeps the PNG signature and makes the whole header
    // zero.
    pngZeros.resize(64);
    EXPECT_FALSE(RefusalOfStart(bitmapZeros).empty());
    EXPECT_FALSE(RefusalOfStart(pngZeros).empty());
    // Too early to tell: nothing is refused yet.
    EXPECT_TRUE(RefusalOfStart(Bytes(bitmapZeros.begin(), bitmapZeros.begin() + 100)).empty());
    EXPECT_TRUE(RefusalOfStart(Bytes(pngZeros.begin(), pngZeros.begin() + 12)).empty());
    const Bytes png = PngWith({});
    // Every prefix of a valid PNG, the empty one included, must pass, so a stream read in pieces
    // is never refused early.
    for (std::size_t size = 0; size <= png.size(); ++size) {
        EXPECT_TRUE(
            RefusalOfStart(Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(size)))
                .empty());
    }
}

}  // namespace
}  // namespace zarventa
