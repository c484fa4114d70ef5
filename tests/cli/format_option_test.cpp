/*
 * Checks that the --format value maps only the exact lower-case extensions bmp and png to saved
 * formats, with no value meaning bitmap, and that anything else gives no format and an error
 * naming the value.
 */
#include "cli/format_option.h"

#include <gtest/gtest.h>

namespace zarventa::cli {
namespace {

TEST(FormatOption, NamesTheWrittenFormatsByTheirExtensions) {
    EXPECT_EQ(ChooseOutputFormat(std::nullopt).value, SavedFormat::kBitmap);
    EXPECT_EQ(ChooseOutputFormat("bmp").value, SavedFormat::kBitmap);
    EXPECT_EQ(ChooseOutputFormat("png").value, SavedFormat::kPng);
    for (const char* refused : {"gif", "jpg", "PNG", ""}) {
        const OutputFormatChoice choice = ChooseOutputFormat(refused);
        EXPECT_EQ(choice.value, std::nullopt) << refused;
        EXPECT_EQ(choice.error,
                  "unknown format " + std::string(refused) + " (--format bmp or --format png)");
    }
}

}  // namespace
}  // namespace zarventa::cli
