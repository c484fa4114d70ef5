#include "files/message_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarventa {
namespace {

std::u16string Decode(std::string_view bytes) {
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    return DecodeMessageBytes(data);
}

TEST(MessageText, DecodesUtf8AndFallsBackToWindows1252) {
    struct Case {
        std::string_view bytes;
        std::u16string_view text;
    };
    const Case cases[] = {
        {"plain", u"plain"},
        {"\xEF\xBB\xBFwith mark", u"with mark"},
        {"caf\xC3\xA9", u"caf\u00e9"},
        {"caf\xE9", u"caf\u00e9"},                // Windows-1252
        {"\x80 and \x9F", u"\u20ac and \u0178"},  // 1252's own characters
        {"\x81", u"\u0081"},                      // unassigned in 1252
        {"\xC0\xAF", u"\u00c0\u00af"},            // an overlong form is not UTF-8
        {"\xED\xA0\x80", u"\u00ed\u00a0\u20ac"},  // nor is a surrogate
        {"\xF0\x9F\x98\x80", u"\U0001F600"},      // four bytes: a surrogate pair
        {"\xE2\x82", u"\u00e2\u201a"},            // cut short at the end
        {"mixed \xC3\xA9 and \xE9", u"mixed \u00e9 and \u00e9"},
        {"", u""},
        {"\xEF\xBB\xBF", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.bytes), c.text) << c.bytes;
    }
}

TEST(MessageText, DecodesUtf16OfEitherByteOrderByItsMark) {
    struct Case {
        std::string_view bytes;
        std::u16string_view text;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"\xFF\xFEH\0i\0"sv, u"Hi"},
        {"\xFE\xFF\0H\0i"sv, u"Hi"},
        {"\xFF\xFE\xE9\0\xAC\x20"sv, u"\u00e9\u20ac"},
        {"\xFE\xFF\xD8\x3D\xDE\x00"sv, u"\U0001F600"},  // a surrogate pair
        {"\xFF\xFE"sv, u""},
        {"\xFF\xFE\xFF\xFE\x61\0"sv, u"\ufeffa"},  // only the first mark is dropped
        // Line breaks of every kind become CR LF.
        {"\xFF\xFE\x61\0\n\0b\0\r\0\n\0c\0\r\0d\0"sv, u"a\r\nb\r\nc\r\nd"},
        // Malformed: an odd last byte, and surrogates without their partner.
        {"\xFF\xFE\x61\0b"sv, u"a\ufffd"},
        {"\xFE\xFF\0a\xD8\0"sv, u"a\ufffd"},
        {"\xFF\xFE\0\xD8\x61\0"sv, u"\ufffda"},
        {"\xFF\xFE\0\xDC\0\xD8"sv, u"\ufffd\ufffd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.bytes), c.text) << c.bytes.size();
    }
}

TEST(MessageText, EveryLineBreakBecomesCrLf) {
    EXPECT_EQ(Decode("a\nb\r\nc\rd\n\ne\r\r\n"), u"a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\n");
}

TEST(MessageText, UnixLineBreaksAndUtf8ForPrinting) {
    EXPECT_EQ(WithUnixLineBreaks(u"a\r\nb\rc\nd"), u"a\nb\nc\nd");
    EXPECT_EQ(EncodeUtf8(u"caf\u00e9 \U0001F600 \u20ac"),
              "caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC");
    EXPECT_EQ(EncodeUtf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace zarventa
