// Names and numbers put into a translated sentence.

#include "translation/text_fill.h"

#include <gtest/gtest.h>

#include "translation/translate.h"

namespace zarventa::test_support {
namespace {

TEST(Fill, PutsEachArgumentWhereTheSentenceNamesItInAnyOrder) {
    EXPECT_EQ(Fill("%2 before %1", {"one", "two"}), "two before one");
    EXPECT_EQ(Fill(u"« %1 » : %2 %1", {u"a", u"b"}), u"« a » : b a");
}

TEST(Fill, LeavesEveryOtherPercentSignAsItStands) {
    // A percent sign in a help text, a placeholder without an argument, and an argument
    // that itself holds "%1" (a file name), which is not filled in again.
    EXPECT_EQ(Fill("100 % and ! $ % ' (", {}), "100 % and ! $ % ' (");
    EXPECT_EQ(Fill("%1 %3 %", {"x"}), "x %3 %");
    EXPECT_EQ(Fill("cannot open %1: %2", {"%2.bmp", "why"}), "cannot open %2.bmp: why");
}

TEST(Digits16, WritesCountsAsPlainDigits) {
    EXPECT_EQ(Digits16(0), u"0");
    EXPECT_EQ(Digits16(1234567), u"1234567");
    EXPECT_EQ(Digits16(18446744073709551615ULL), u"18446744073709551615");
}

TEST(Tr, WithoutACatalogueGivesTheEnglishTextWithEveryCharacter) {
    EXPECT_EQ(Tr("Encoding Complete!"), "Encoding Complete!");
    // Characters beyond ASCII and beyond the Basic Multilingual Plane survive the way
    // through UTF-8 and back.
    EXPECT_EQ(Tr(u"\u00d7 \u2026 \U0001F600"), u"\u00d7 \u2026 \U0001F600");
    EXPECT_EQ(TrN(u"%1 symbol", u"%1 symbols", 1), u"%1 symbol");
    EXPECT_EQ(TrN(u"%1 symbol", u"%1 symbols", 2), u"%1 symbols");
    EXPECT_EQ(TrN("%1 symbol", "%1 symbols", 0), "%1 symbols");
    EXPECT_EQ(CatalogueLanguage(), "");
}

}  // namespace
}  // namespace zarventa::test_support
