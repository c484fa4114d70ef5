/*
 * Checks that the picture format table is consistent: every extension is unique and leads back to
 * its own row, each saved format has exactly one lossless, readable row whose save filter ends
 * with the saved extension, readable rows and only those have signatures and open patterns, Qt
 * names match in any case, and a signature is compared only with the leading bytes.
 */
#include "files/picture_formats.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace zarventa {
namespace {

// Splits on single spaces: "jpg jpeg" gives {"jpg", "jpeg"}, but a leading or doubled space yields
// an empty word, which the next test then flags. A repeat inside one row collapses in the set and
// is not seen.
std::set<std::string> Words(std::string_view list) {
    std::set<std::string> words;
    while (!list.empty()) {
        const std::size_t space = list.find(' ');
        words.insert(std::string(list.substr(0, space)));
        list.remove_prefix(space == std::string_view::npos ? list.size() : space + 1);
    }
    return words;
}

TEST(PictureFormats, EachExtensionBelongsToOneFormat) {
    std::set<std::string> seen;
    for (const PictureFormat& format : PictureFormats()) {
        for (const std::string& extension : Words(format.extensions)) {
            EXPECT_FALSE(extension.empty()) << format.name;
            EXPECT_TRUE(seen.insert(extension).second) << extension;
            // Pointer equality requires the lookup to return the table's own element, not a copy.
            EXPECT_EQ(FormatWithExtension(extension), &format) << extension;
        }
    }
    EXPECT_EQ(FormatWithExtension(""), nullptr);
    EXPECT_EQ(FormatWithExtension("txt"), nullptr);
}

TEST(PictureFormats, EveryWriterHasOneLosslessRowWithASaveFilter) {
    for (const SavedFormat writer : {SavedFormat::kBitmap, SavedFormat::kPng}) {
        int rows = 0;
        for (const PictureFormat& format : PictureFormats()) {
            // Counts the rows per writer, so a second row for the same writer fails even if
            // WrittenFormat finds the first one.
            rows += format.writer == writer ? 1 : 0;
        }
        EXPECT_EQ(rows, 1);
        const PictureFormat& format = WrittenFormat(writer);
        EXPECT_EQ(format.writer, writer);
        EXPECT_TRUE(format.lossless) << format.name;
        EXPECT_TRUE(format.read) << format.name;
        ASSERT_NE(format.saveFilter, nullptr) << format.name;
        // The save dialog's pattern is the extension that the picture is saved under.
        EXPECT_TRUE(std::string_view(format.saveFilter)
                        .ends_with("|*." + std::string(SavedExtension(writer))))
            << format.saveFilter;
        // The saved extension must map back to its writer; formats that are only read, and the
        // empty name, give no writer.
        EXPECT_EQ(WriterNamed(SavedExtension(writer)), writer);
    }
    EXPECT_EQ(WriterNamed("gif"), std::nullopt);
    EXPECT_EQ(WriterNamed("jpg"), std::nullopt);
    EXPECT_EQ(WriterNamed(""), std::nullopt);
}

TEST(PictureFormats, EveryFormatReadHasASignatureAndNoOtherDoes) {
    for (const PictureFormat& format : PictureFormats()) {
        // Each of these two equalities ties reading to a non-empty field, so a readable row
        // without a signature, or a signature on a row that is not read, fails.
        EXPECT_EQ(format.read, !format.signature.empty()) << format.name;
        EXPECT_EQ(format.read, !format.openPatterns.empty()) << format.name;
        EXPECT_TRUE(format.read || format.qtNames.empty()) << format.name;
    }
}

TEST(PictureFormats, QtNamesAreMatchedInAnyCase) {
    EXPECT_TRUE(IsQtReadFormat("JPG"));
    EXPECT_TRUE(IsQtReadFormat("jpeg"));
    EXPECT_TRUE(IsQtReadFormat("pbm"));
    EXPECT_TRUE(IsQtNameOf("PNG", SavedFormat::kPng));
    EXPECT_FALSE(IsQtNameOf("jpeg", SavedFormat::kPng));
    // Bitmaps, and the formats that wrap them, go through our own reader only.
    EXPECT_FALSE(IsQtReadFormat("bmp"));
    EXPECT_FALSE(IsQtReadFormat("ico"));
    EXPECT_FALSE(IsQtReadFormat(""));
}

TEST(PictureFormats, SignaturesMatchTheFirstBytesOnly) {
    const PictureFormat& png = WrittenFormat(SavedFormat::kPng);
    const std::array<std::uint8_t, 9> pngStart{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0};
    EXPECT_TRUE(HasSignatureOf(png, pngStart));
    // Seven bytes are shorter than the signature, so they must not match; the ninth byte of the
    // full array shows that trailing bytes are ignored.
    EXPECT_FALSE(HasSignatureOf(png, std::span(pngStart).first(7)));
    const PictureFormat* const pgm = FormatWithExtension("pgm");
    ASSERT_NE(pgm, nullptr);
    // '1' and '6' must match and '0' and '7' must not, which pins both ends of the digit set
    // tested here.
    for (const char digit : {'1', '6'}) {
        const std::array<std::uint8_t, 2> start{'P', static_cast<std::uint8_t>(digit)};
        EXPECT_TRUE(HasSignatureOf(*pgm, start)) << digit;
    }
    for (const char digit : {'0', '7'}) {
        const std::array<std::uint8_t, 2> start{'P', static_cast<std::uint8_t>(digit)};
        EXPECT_FALSE(HasSignatureOf(*pgm, start)) << digit;
    }
}

}  // namespace
}  // namespace zarventa
