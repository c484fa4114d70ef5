/*
 * Checks that file names, taken as raw bytes, come back unchanged from FileNameText and
 * FileNameQString through FileNameBytes, including bytes that are not valid UTF-8. It also checks
 * that distinct odd bytes stay distinct as text, and that EscapedFileName makes names safe to show
 * in messages.
 */
#include "files/file_name_text.h"

#include <gtest/gtest.h>

#include "files/qt_file_name.h"

namespace zarventa {
namespace {

TEST(FileNameText, EveryNameComesBackByteForByte) {
    const std::string names[] = {
        "plain.bmp",
        "caf\xC3\xA9.bmp",
        "x\xE9.bmp",
        "x\xE8.bmp",
        "x\xFF.bmp",
        "\xC0\xAF overlong",
        "\xED\xA0\x80 surrogate",
        "\xF4\x90\x80\x80 too high",
        "cut \xE2\x82",
        "\xF0\x9F\x96\xBC emoji",
        std::string("\x01\x7F", 2),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FileNameBytes(FileNameText(name)), name);
        EXPECT_EQ(FileNameBytes(FileNameQString(name)), name);
    }
}

TEST(FileNameText, NamesThatDifferInOneOddByteStayDifferent) {
    EXPECT_NE(FileNameText("x\xE9.bmp"), FileNameText("x\xE8.bmp"));
    EXPECT_EQ(FileNameText("caf\xC3\xA9"), u"caf\u00E9");
    // Valid UTF-8 is decoded to its character, while the lone byte 0xE9 becomes U+DCE9, which is
    // 0xDC00 plus the byte. This is why 0xE9 and 0xE8 give different text.
    EXPECT_EQ(FileNameText("x\xE9"), u"x\xDCE9");
}

TEST(FileNameText, MessagesEscapeControlCharactersAndOddBytes) {
    // A valid non-control character such as é stays as it is. Newline and tab are shown as \n and
    // \t, while ESC, DEL and the two bytes of the C1 control U+009B are each shown as \x plus the
    // byte.
    const std::pair<std::string, std::string> cases[] = {
        {"plain.bmp", "plain.bmp"},       {"caf\xC3\xA9.bmp", "caf\xC3\xA9.bmp"},
        {"x\xE9.bmp", "x\\xE9.bmp"},      {"two\nlines", "two\\nlines"},
        {"tab\there", "tab\\there"},      {"\x1B[31mred", "\\x1B[31mred"},
        {"c1 \xC2\x9B", "c1 \\xC2\\x9B"}, {"del\x7F", "del\\x7F"},
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(EscapedFileName(name), shown);
    }
}

}  // namespace
}  // namespace zarventa
