/*
 * Tests the symbol alphabet: the code value stored for each of its 81 entries, the order of the
 * symbols, and how lookups by text and by value behave. CodeValueOf takes a single-character text.
 * SymbolOf matches a code value exactly and, unlike CodeValueOf, has no result for the line break.
 */
#include "codec/symbol_alphabet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

namespace zarventa {
namespace {

// The code value of entry k, parsed from its two-decimal text.
double DecimalCodeValue(int position) {
    // For position k, the code value is k / 3 written with two decimals. Position 4 gives "1.33"
    // and position 81 gives "27".
    const int n = position / 3;
    const char* fraction[] = {"", ".33", ".67"};
    const std::string text = std::to_string(n) + fraction[position % 3];
    // strtod returns the double nearest the decimal text, which is also what a literal such as
    // 1.33 in the tests compiles to.
    return std::strtod(text.c_str(), nullptr);
}

TEST(SymbolAlphabet, CodeValuesAreTheNearestDoublesToTheTwoDecimalNumbers) {
    const auto& entries = SymbolAlphabet::Entries();
    std::set<double> distinct;
    for (int k = 1; k <= SymbolAlphabet::kSize; ++k) {
        EXPECT_EQ(entries[static_cast<std::size_t>(k - 1)].codeValue, DecimalCodeValue(k)) << k;
        distinct.insert(entries[static_cast<std::size_t>(k - 1)].codeValue);
    }
    // Every position must give a different value, so no two symbols share one.
    EXPECT_EQ(distinct.size(), 81u);
}

TEST(SymbolAlphabet, OrderIsTheStorageFormat) {
    struct Case {
        char16_t symbol;
        double codeValue;
    };
    // The code value is position / 3. For example, 'z' at position 26 gives 8.67, 'A' at position
    // 27 gives 9, and the line break at position 81 gives 27.
    const Case cases[] = {
        {u'a', 0.33},  {u'b', 0.67},  {u'c', 1},     {u'z', 8.67},  {u'A', 9},
        {u'Z', 17.33}, {u'0', 17.67}, {u'9', 20.67}, {u' ', 21},    {u'!', 21.33},
        {u'"', 21.67}, {u'$', 22},    {u'*', 23.67}, {u'.', 25},    {u'/', 25.33},
        {u'=', 25.67}, {u'?', 26},    {u'@', 26.33}, {u'^', 26.67}, {u'\r', 27},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodeValueOf(std::u16string(1, c.symbol)), c.codeValue)
            << static_cast<int>(c.symbol);
    }
    EXPECT_EQ(LineBreakCodeValue(), 27);
    EXPECT_EQ(AsteriskCodeValue(), 23.67);
}

TEST(SymbolAlphabet, CodeValueOfFindsNothingForTextsWithoutAnEntry) {
    // Only one-character texts can match. "\r\n" has no entry even though "\r" has one.
    const std::u16string noEntry[] = {
        u"",  u"\r\n", u"\n",     u"ab",     u"\t",     u":",      u";",
        u"&", u"#",    u"<",      u"[",      u"\\",     u"_",      u"`",
        u"|", u"~",    u"\u00e9", u"\u0161", u"\u0141", u"\u4e00", std::u16string(1, u'\0'),
    };
    for (const std::u16string& text : noEntry) {
        EXPECT_EQ(CodeValueOf(text), std::nullopt) << text.size();
    }
}

TEST(SymbolAlphabet, NoCaseFolding) {
    EXPECT_NE(CodeValueOf(u"q"), CodeValueOf(u"Q"));
    EXPECT_EQ(CodeValueOf(u"q"), 5.67);
    EXPECT_EQ(CodeValueOf(u"Q"), 14.33);
}

TEST(SymbolAlphabet, SymbolOfNeedsExactEquality) {
    EXPECT_EQ(SymbolOf(1.33), u'd');
    EXPECT_EQ(SymbolOf(1), u'c');
    // 27 belongs to the line break, which SymbolOf leaves out. 1.33 + 1e-15 is a few units in the
    // last place away from 1.33, which is enough to miss an exact match.
    const double notCodeValues[] = {
        27,
        0,
        27.33,
        27.67,
        1.333,
        1.3300001,
        1.33 + 1e-15,
        -0.33,
        0.34,
        100,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        1e300,
    };
    for (double value : notCodeValues) {
        EXPECT_EQ(SymbolOf(value), std::nullopt) << value;
    }
}

TEST(SymbolAlphabet, SymbolOfInvertsCodeValueOfForEveryEntryButTheLineBreak) {
    for (const AlphabetEntry& entry : SymbolAlphabet::Entries()) {
        const std::optional<double> value = CodeValueOf(std::u16string(1, entry.symbol));
        ASSERT_TRUE(value.has_value());
        // The line break has a code value but no SymbolOf result. This is the one entry where the
        // two lookups are not inverses.
        if (entry.symbol == u'\r') {
            EXPECT_EQ(SymbolOf(*value), std::nullopt);
        } else {
            EXPECT_EQ(SymbolOf(*value), entry.symbol);
        }
    }
}

}  // namespace
}  // namespace zarventa
