/*
 * Checks ReadBitmap against files that the builder writes from the format alone. It reads each
 * kind in kKinds at three sizes with random pixels, and handmade streams for run-length gaps,
 * 4-bit nibbles, runs into the row padding, colour-table sizes and narrow channel scaling.
 * Expected colours come from the palette, from the raw 24-bit values, or from ExpectedChannel
 * applied to each mask, never from the reader's own code. The EncodeBitmap tests compare exact
 * bytes, read files back at every row padding, join the pieces that WriteBitmap gives, and stop it
 * with a failing sink. Every random generator has a fixed seed, so a failure repeats with the same
 * pixels.
 */
#include "bitmap/bitmap_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "tests/bitmap/bitmap_builder.h"
#include "tests/support/carrier_matchers.h"

namespace zarventa {
namespace {

using test_support::BitmapDescription;
using test_support::BuildBitmap;
using test_support::EncodeRunLength;
using test_support::PackRows;
using test_support::SamePixels;

// The colour the run-length test expects for pixels the stream never sets.
constexpr Colour kBlack = 0;

// A channel of n bits at full precision in 8 bits, stated per width rather than
// computed the reader's way.
std::uint8_t ExpectedChannel(std::uint32_t pixel, std::uint32_t mask) {
    // The masked bits are shifted down to bit 0; for mask 0x07E0 that is a shift of 5 and a 6-bit
    // value. Narrower values are widened by repeating their top bits (at 5 bits, 16 becomes 128 |
    // 4 = 132), and 10-bit values lose their low two bits. Any width not listed fails the test, so
    // the red, green and blue masks in kKinds must use only these widths.
    const std::uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    switch (std::popcount(mask)) {
        case 1:
            return static_cast<std::uint8_t>(value * 255);
        case 4:
            return static_cast<std::uint8_t>(value * 17);
        case 5:
            return static_cast<std::uint8_t>((value << 3) | (value >> 2));
        case 6:
            return static_cast<std::uint8_t>((value << 2) | (value >> 4));
        case 8:
            return static_cast<std::uint8_t>(value);
        case 10:
            return static_cast<std::uint8_t>(value >> 2);
        default:
            ADD_FAILURE() << "no expectation for a mask of " << std::popcount(mask) << " bits";
            return 0;
    }
}

// One kind of file: its header size, depth, compression, row order and what its pixels are made
// of.
struct Kind {
    const char* name;
    std::uint32_t headerSize;
    std::uint16_t bits;
    std::uint32_t compression;
    bool topDown;
    std::size_t paletteSize;  // indexed kinds
    ChannelMasks masks;       // bit-field kinds; also what uncompressed 16/32 bits imply
};

// The kinds cover every header size the builder writes. Tables shorter than the depth allows (one
// colour at 1 bit, 5 at 4 bits, 37 and 200 at 8 bits) check that indexes below the table size are
// enough. The masks of the 40-byte uncompressed 16- and 32-bit kinds are never written to the file
// and only shape the expected colours. Every run-length kind is bottom-up, since EncodeRunLength
// writes only that order.
const Kind kKinds[] = {
    {"core 1-bit", 12, 1, test_support::kUncompressed, false, 2, {}},
    {"core 4-bit", 12, 4, test_support::kUncompressed, false, 16, {}},
    {"core 8-bit", 12, 8, test_support::kUncompressed, false, 256, {}},
    {"core 24-bit", 12, 24, test_support::kUncompressed, false, 0, {}},
    {"info 1-bit", 40, 1, test_support::kUncompressed, false, 2, {}},
    {"info 1-bit, one colour", 40, 1, test_support::kUncompressed, false, 1, {}},
    {"info 4-bit", 40, 4, test_support::kUncompressed, false, 16, {}},
    {"info 4-bit, short table", 40, 4, test_support::kUncompressed, false, 5, {}},
    {"info 8-bit", 40, 8, test_support::kUncompressed, false, 256, {}},
    {"info 8-bit, short table", 40, 8, test_support::kUncompressed, false, 37, {}},
    {"info 8-bit top-down", 40, 8, test_support::kUncompressed, true, 200, {}},
    {"info RLE8", 40, 8, test_support::kRle8, false, 7, {}},
    {"info RLE4", 40, 4, test_support::kRle4, false, 11, {}},
    {"info 16-bit 5-5-5", 40, 16, test_support::kUncompressed, false, 0, kMasks555},
    {"info 16-bit 5-6-5", 40, 16, test_support::kBitFields, false, 0, {0xF800, 0x07E0, 0x001F, 0}},
    {"info 16-bit 4-4-4-4",
     40,
     16,
     test_support::kAlphaBitFields,
     false,
     0,
     {0x0F00, 0x00F0, 0x000F, 0xF000}},
    {"info 24-bit", 40, 24, test_support::kUncompressed, false, 0, {}},
    {"info 24-bit top-down", 40, 24, test_support::kUncompressed, true, 0, {}},
    {"info 32-bit, alpha byte ignored", 40, 32, test_support::kUncompressed, false, 0, kMasks888},
    {"info 32-bit fields in odd places",
     40,
     32,
     test_support::kBitFields,
     false,
     0,
     {0xFF000000, 0x00000FF0, 0x00FF0000, 0}},
    {"info 32-bit 10-10-10 top-down",
     40,
     32,
     test_support::kBitFields,
     true,
     0,
     {0x3FF00000, 0x000FFC00, 0x000003FF, 0}},
    {"v2 32-bit fields", 52, 32, test_support::kBitFields, false, 0, {0xFF, 0xFF00, 0xFF0000, 0}},
    {"v3 32-bit with alpha",
     56,
     32,
     test_support::kBitFields,
     false,
     0,
     {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
    {"v4 8-bit", 108, 8, test_support::kUncompressed, false, 256, {}},
    {"v4 16-bit 1-5-5-5",
     108,
     16,
     test_support::kBitFields,
     true,
     0,
     {0x7C00, 0x03E0, 0x001F, 0x8000}},
    {"v5 4-bit", 124, 4, test_support::kUncompressed, false, 16, {}},
    {"v5 RLE8", 124, 8, test_support::kRle8, false, 256, {}},
    {"v5 24-bit", 124, 24, test_support::kUncompressed, false, 0, {}},
    {"v5 32-bit with alpha",
     124,
     32,
     test_support::kBitFields,
     false,
     0,
     {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
    {"v5 32-bit one-bit channels", 124, 32, test_support::kBitFields, false, 0, {0x4, 0x2, 0x1, 0}},
};

struct Picture {
    std::vector<std::uint8_t> file;
    CarrierImage expected;
};

// A picture of the kind with random pixels, and the carrier that it must read as.
Picture MakePicture(const Kind& kind, std::int32_t width, std::int32_t height,
                    std::mt19937& random) {
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    BitmapDescription bitmap;
    bitmap.headerSize = kind.headerSize;
    bitmap.width = width;
    // Top-down kinds store a negative height, while PackRows below receives the positive height
    // and the topDown flag.
    bitmap.height = kind.topDown ? -height : height;
    bitmap.bitsPerPixel = kind.bits;
    bitmap.compression = kind.compression;
    bitmap.masks = kind.masks;
    std::vector<std::uint32_t> values(count);
    std::vector<Colour> expected(count);
    if (kind.paletteSize > 0) {
        for (std::size_t i = 0; i < kind.paletteSize; ++i) {
            // Random 24-bit colours, so the high byte of each entry is 0.
            bitmap.palette.push_back(random() & 0xFFFFFFu);
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Runs of equal indexes now and then, for the run-length kinds.
            values[i] = (i > 0 && random() % 3 == 0)
                            ? values[i - 1]
                            : static_cast<std::uint32_t>(random() % kind.paletteSize);
            // A repeat copies an earlier index, so every index stays below paletteSize.
            expected[i] = bitmap.palette[values[i]];
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            // 16-bit kinds take the low 16 bits of a 32-bit draw. 32-bit kinds keep the bits
            // outside the masks, such as an ignored alpha byte, and those bits must not change the
            // colour read.
            values[i] = static_cast<std::uint32_t>(kind.bits == 16 ? random() & 0xFFFFu : random());
            if (kind.bits == 24) {
                values[i] &= 0xFFFFFFu;
                // A 24-bit value is already a 0x00BBGGRR colour, the layout that PackRows writes
                // as blue, green, red.
                expected[i] = values[i];
            } else {
                // Alpha masks are left out, so the expected carrier holds only red, green and
                // blue.
                expected[i] = ColourOf(ExpectedChannel(values[i], kind.masks.red),
                                       ExpectedChannel(values[i], kind.masks.green),
                                       ExpectedChannel(values[i], kind.masks.blue));
            }
        }
    }
    // The run-length stream is built from the same top-first values and is always written
    // bottom-up.
    if (kind.compression == test_support::kRle8 || kind.compression == test_support::kRle4) {
        bitmap.pixels = EncodeRunLength(values, width, height, kind.bits);
    } else {
        bitmap.pixels = PackRows(values, width, height, kind.bits, kind.topDown);
    }
    // The expected carrier is filled pixel by pixel from expected, in the same top-first order as
    // values.
    Picture picture{BuildBitmap(bitmap), CarrierImage(width, height)};
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            picture.expected.SetColour(
                x, y,
                expected[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)]);
        }
    }
    return picture;
}

TEST(ReadBitmap, EveryKindReadsItsExactPixels) {
    // One generator runs through all kinds and sizes, so each picture depends on every draw before
    // it; a kind inserted early in the table changes the pixels of all later ones.
    std::mt19937 random(7);
    for (const Kind& kind : kKinds) {
        // 1 x 1 is the smallest picture. 13 x 7 leaves row padding at most depths (13 bytes of
        // 8-bit pixels take 16). At 64 x 3, rows at every depth here fill whole 32-bit words with
        // no padding.
        for (const auto& [width, height] : {std::pair{1, 1}, std::pair{13, 7}, std::pair{64, 3}}) {
            SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(width) + " x " +
                         std::to_string(height));
            const Picture picture = MakePicture(kind, width, height, random);
            const BitmapReadResult read = ReadBitmap(picture.file);
            ASSERT_TRUE(read.value) << read.error;
            EXPECT_TRUE(SamePixels(*read.value, picture.expected));
        }
    }
}

TEST(ReadBitmap, NarrowChannelsScaleByBitReplication) {
    struct Case {
        std::uint32_t mask;
        std::uint32_t value;
        std::uint8_t expected;
    };
    // Widths that ExpectedChannel does not list appear here too: 3 bits turn 5 (101) into
    // 10110110, which is 182, and 2 bits turn 2 into 10101010, which is 170.
    const Case cases[] = {
        {0x1F, 0, 0},       {0x1F, 1, 8},    {0x1F, 16, 132},  {0x1F, 31, 255},
        {0x3F, 1, 4},       {0x3F, 63, 255}, {0x1, 1, 255},    {0x7, 5, 182},
        {0x3FF, 1023, 255}, {0x3FF, 4, 1},   {0xFF, 128, 128}, {0x3, 2, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask) + ", value " + std::to_string(c.value));
        // Red at bit 22 and blue at bit 0 get the same mask and value while green stays 0, so the
        // colour read must be (expected, 0, expected). Even with mask 0x3FF, the masks at bits 22,
        // 11 and 0 do not overlap.
        const ChannelMasks masks{c.mask << 22, c.mask << 11, c.mask, 0};
        BitmapDescription bitmap;
        bitmap.width = 1;
        bitmap.height = 1;
        bitmap.bitsPerPixel = 32;
        bitmap.compression = test_support::kBitFields;
        bitmap.masks = masks;
        bitmap.pixels = PackRows({(c.value << 22) | c.value}, 1, 1, 32, false);
        const BitmapReadResult read = ReadBitmap(BuildBitmap(bitmap));
        ASSERT_TRUE(read.value) << read.error;
        EXPECT_EQ(read.value->ColourAt(0, 0), ColourOf(c.expected, 0, c.expected));
    }
}

TEST(ReadBitmap, RunLengthGapsAreBlackNotTheFirstColour) {
    // 4 x 3 with colour 0 deliberately not black. Bottom row: two pixels of colour 1,
    // then an early end of line. Middle row: a jump right by 1, one pixel of colour 2,
    // then an early end of picture. The top row is never reached.
    const Colour red = ColourOf(255, 0, 0), green = ColourOf(0, 255, 0), blue = ColourOf(0, 0, 255);
    // The bytes are a run of 2 of index 1, an end of line, a jump of 1 right and 0 down, a run of
    // 1 of index 2, and an end of picture. The file's bottom row is carrier row 2, and its middle
    // row is carrier row 1.
    const std::vector<std::uint8_t> stream = {2, 1, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1};
    BitmapDescription bitmap;
    bitmap.width = 4;
    bitmap.height = 3;
    bitmap.bitsPerPixel = 8;
    bitmap.compression = test_support::kRle8;
    bitmap.palette = {red, green, blue};
    bitmap.pixels = stream;
    const BitmapReadResult read = ReadBitmap(BuildBitmap(bitmap));
    ASSERT_TRUE(read.value) << read.error;
    // Unset pixels must read black, not red from index 0.
    CarrierImage expected(4, 3, kBlack);
    expected.SetColour(1, 1, blue);
    expected.SetColour(0, 2, green);
    expected.SetColour(1, 2, green);
    EXPECT_TRUE(SamePixels(*read.value, expected));
}

TEST(ReadBitmap, RunLength4AlternatesNibblesAndPadsOddLiterals) {
    // One row of 9: a run of 4 alternating 1 and 2, then a literal of 5 (3 bytes and a
    // pad byte).
    const std::vector<std::uint8_t> stream = {4, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1};
    std::vector<Colour> palette;
    for (std::uint8_t i = 0; i < 8; ++i) {
        // Each index gets a distinct green, so every pixel's index can be told apart.
        palette.push_back(ColourOf(i, static_cast<std::uint8_t>(i * 2), 100));
    }
    BitmapDescription bitmap;
    bitmap.width = 9;
    bitmap.height = 1;
    bitmap.bitsPerPixel = 4;
    bitmap.compression = test_support::kRle4;
    bitmap.palette = palette;
    bitmap.pixels = stream;
    const BitmapReadResult read = ReadBitmap(BuildBitmap(bitmap));
    ASSERT_TRUE(read.value) << read.error;
    const int indexes[] = {1, 2, 1, 2, 3, 4, 5, 6, 7};
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(read.value->ColourAt(x, 0), palette[static_cast<std::size_t>(indexes[x])]) << x;
    }
}

TEST(ReadBitmap, RunLengthRunsMayFillTheRowPaddingWhichIsDropped) {
    // A row of 5 8-bit pixels is padded to 8 bytes; some writers encode the padding too.
    const Colour grey = ColourOf(9, 9, 9), white = ColourOf(255, 255, 255);
    BitmapDescription bitmap;
    bitmap.width = 5;
    bitmap.height = 1;
    bitmap.bitsPerPixel = 8;
    bitmap.compression = test_support::kRle8;
    bitmap.palette = {grey, white};
    // The run fills columns 0 to 3 with white, and the literal of 3 starts at column 4. Only its
    // first value lies in the picture; the other two land in padding columns 5 and 6 and are
    // dropped.
    bitmap.pixels = {4, 1, 0, 3, 0, 1, 1, 0, 0, 1};  // 4 white, then grey, white, grey
    const BitmapReadResult read = ReadBitmap(BuildBitmap(bitmap));
    ASSERT_TRUE(read.value) << read.error;
    CarrierImage expected(5, 1, white);
    expected.SetColour(4, 0, grey);
    EXPECT_TRUE(SamePixels(*read.value, expected));

    // This literal holds 5 values starting at column 4, so it reaches column 8, past the 8 bytes
    // of the padded row.
    bitmap.pixels = {4, 1, 0, 5, 0, 1, 1, 0, 1, 0, 0, 1};  // one pixel beyond the padding
    EXPECT_EQ(ReadBitmap(BuildBitmap(bitmap)).error,
              "a run in the compressed pixel data goes past the end of its row");
}

TEST(ReadBitmap, CoreHeaderTableFillsTheRoomBeforeThePixels) {
    // Three colours in a core header's table, for 8-bit pixels that use only those.
    BitmapDescription bitmap;
    bitmap.headerSize = 12;
    bitmap.width = 3;
    bitmap.height = 1;
    bitmap.bitsPerPixel = 8;
    bitmap.palette = {ColourOf(1, 2, 3), ColourOf(4, 5, 6), ColourOf(7, 8, 9)};
    // The core table of 3 entries at 3 bytes each ends at offset 14 + 12 + 9 = 35, where the
    // pixels begin.
    bitmap.pixels = PackRows({2, 0, 1}, 3, 1, 8, false);
    const BitmapReadResult read = ReadBitmap(BuildBitmap(bitmap));
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->ColourAt(0, 0), ColourOf(7, 8, 9));
    EXPECT_EQ(read.value->ColourAt(2, 0), ColourOf(4, 5, 6));

    // Index 3 is one past the end of the 3-entry table.
    bitmap.pixels = PackRows({2, 3, 1}, 3, 1, 8, false);
    EXPECT_EQ(ReadBitmap(BuildBitmap(bitmap)).error,
              "a pixel uses colour 3, but the colour table has only 3 entries");
}

TEST(ReadBitmap, ZeroColourCountMeansAFullTable) {
    BitmapDescription bitmap;
    bitmap.width = 2;
    bitmap.height = 1;
    bitmap.bitsPerPixel = 4;
    // The header's colour count is 0 while all 16 entries are present, so index 15 must still read
    // its own entry.
    bitmap.countColours = false;
    for (std::uint8_t i = 0; i < 16; ++i) {
        bitmap.palette.push_back(ColourOf(i, 0, 0));
    }
    bitmap.pixels = PackRows({15, 3}, 2, 1, 4, false);
    const BitmapReadResult read = ReadBitmap(BuildBitmap(bitmap));
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->ColourAt(0, 0), ColourOf(15, 0, 0));
    EXPECT_EQ(read.value->ColourAt(1, 0), ColourOf(3, 0, 0));
}

// Random 24-bit colours, written through each row's span.
CarrierImage RandomCarrier(std::int32_t width, std::int32_t height, std::mt19937& random) {
    CarrierImage carrier(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (Colour& colour : carrier.Row(y)) {
            colour = random() & 0xFFFFFFu;
        }
    }
    return carrier;
}

TEST(EncodeBitmap, WritesA24BitBottomUpFileWithPaddedRows) {
    CarrierImage carrier(2, 2);
    carrier.SetColour(0, 0, ColourOf(0x10, 0x20, 0x30));
    carrier.SetColour(1, 0, ColourOf(0x11, 0x21, 0x31));
    carrier.SetColour(0, 1, ColourOf(0x12, 0x22, 0x32));
    carrier.SetColour(1, 1, ColourOf(0x13, 0x23, 0x33));
    const std::vector<std::uint8_t> file = EncodeBitmap(carrier);
    // The file size of 70 is 54 bytes of headers plus two 8-byte rows, each with 6 pixel bytes and
    // 2 of padding. 0x0B13 is each density field, and carrier row 1 is stored first.
    const std::vector<std::uint8_t> expected = {
        'B',  'M',  70,   0,    0,    0,    0, 0, 0,    0,    54, 0, 0,    0,  // file header
        40,   0,    0,    0,    2,    0,    0, 0, 2,    0,    0,  0, 1,    0,
        24,   0,  // size, width, height, planes, bits
        0,    0,    0,    0,    16,   0,    0, 0, 0x13, 0x0B, 0,  0, 0x13, 0x0B,
        0,    0,                                   // compression, image size, density
        0,    0,    0,    0,    0,    0,    0, 0,  // colours used, important
        0x32, 0x22, 0x12, 0x33, 0x23, 0x13, 0, 0,  // bottom row first, B G R
        0x30, 0x20, 0x10, 0x31, 0x21, 0x11, 0, 0,
    };
    EXPECT_EQ(file, expected);
    // EncodedBitmapSize must agree with the number of bytes EncodeBitmap writes.
    EXPECT_EQ(EncodedBitmapSize(carrier), expected.size());
}

TEST(EncodeBitmap, ReadsBackExactlyForEveryRowPadding) {
    std::mt19937 random(11);
    // Widths 1 to 4 at 3 bytes per pixel leave 3, 2, 1 and 0 padding bytes, so widths 1 to 9 cover
    // each padding at least twice.
    for (std::int32_t width = 1; width <= 9; ++width) {
        SCOPED_TRACE(width);
        const CarrierImage carrier = RandomCarrier(width, 5, random);
        const std::vector<std::uint8_t> file = EncodeBitmap(carrier);
        EXPECT_EQ(file.size(), EncodedBitmapSize(carrier));
        const BitmapReadResult read = ReadBitmap(file);
        ASSERT_TRUE(read.value) << read.error;
        EXPECT_TRUE(SamePixels(*read.value, carrier));
    }
}

TEST(EncodeBitmap, PiecesSpanManyRowsAndStopWhenTheSinkFails) {
    std::mt19937 random(5);
    const CarrierImage carrier = RandomCarrier(700, 600, random);  // larger than one piece
    std::vector<std::uint8_t> joined;
    int pieces = 0;
    // Every piece is accepted, so WriteBitmap succeeds, and the pieces joined must equal the whole
    // file.
    ASSERT_TRUE(WriteBitmap(carrier, [&](std::span<const std::uint8_t> piece) {
        joined.insert(joined.end(), piece.begin(), piece.end());
        ++pieces;
        return true;
    }));
    EXPECT_GT(pieces, 2);
    EXPECT_EQ(joined, EncodeBitmap(carrier));

    int calls = 0;
    // The sink accepts the first piece and refuses the second (++calls < 2 is false at 2).
    // WriteBitmap must then return false and make no further call.
    EXPECT_FALSE(WriteBitmap(carrier, [&](std::span<const std::uint8_t>) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

TEST(EncodeBitmap, AnEmptyCarrierGivesAFileThatIsRefused) {
    // Encoding an empty carrier still gives bytes; the reader then refuses them because of their
    // width.
    const BitmapReadResult read = ReadBitmap(EncodeBitmap(CarrierImage()));
    EXPECT_FALSE(read.value);
    EXPECT_EQ(read.error, "the picture is 0 pixels wide");
}

}  // namespace
}  // namespace zarventa
