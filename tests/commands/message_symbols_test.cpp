/*
 * Checks how UTF-16 message text maps onto hidden symbols: how many symbols a text takes, which
 * character is the first to have no code value and where it sits, and where the first lone
 * carriage return is. CR LF and a lone CR each count as one line break, and lines and columns
 * count from 1.
 */
#include "commands/message_symbols.h"

#include <gtest/gtest.h>

namespace zarventa {
namespace {

TEST(MessageSymbols, CountsOneSymbolPerHiddenCharacterAndLineBreak) {
    EXPECT_EQ(MessageSymbolCount(u""), 0u);
    EXPECT_EQ(MessageSymbolCount(u"abc***"), 6u);
    // CR LF becomes one symbol, so a, the break and b make three.
    EXPECT_EQ(MessageSymbolCount(u"a\r\nb"), 3u);
    EXPECT_EQ(MessageSymbolCount(u"a\rb"), 3u);         // a lone CR is hidden as a line break
    // Only a and b have code values here; the colon, the tab and the accented letter are not
    // counted.
    EXPECT_EQ(MessageSymbolCount(u"a:b\t\u00e9"), 2u);  // characters without a code value
}

TEST(MessageSymbols, FindsTheFirstCharacterThatCannotBeHidden) {
    struct Case {
        std::u16string text;
        char32_t character;
        std::size_t line;
        std::size_t column;
    };
    const Case cases[] = {
        {u"colon: here", U':', 1, 6},
        {u"one\r\ntwo\r\nt\u00e9", U'\u00e9', 3, 2},
        {u"a\rb;", U';', 2, 2},
        {u"x\ny", U'\n', 1, 2},
        {u"emoji \U0001F600", U'\U0001F600', 1, 7},
        {u"lone\rCR then\ra tab\there", U'\t', 3, 6},            // a lone CR ends a line too
        {std::u16string(1, char16_t{0xDC00}), U'\xDC00', 1, 1},  // an unpaired surrogate
    };
    for (const Case& c : cases) {
        const auto found = FirstUnhideableCharacter(c.text);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->character, c.character);
        EXPECT_EQ(found->place.line, c.line);
        EXPECT_EQ(found->place.column, c.column);
    }
    EXPECT_EQ(FirstUnhideableCharacter(u"All fine.\r\nReally!"), std::nullopt);
    EXPECT_EQ(FirstUnhideableCharacter(u"a\rb"), std::nullopt);  // hidden as a line break
}

TEST(MessageSymbols, FindsTheFirstLoneCarriageReturn) {
    EXPECT_EQ(FirstLoneCarriageReturn(u"no\r\nlone one"), std::nullopt);
    const auto found = FirstLoneCarriageReturn(u"one\r\ntwo\rthree\r");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->index, 8u);
    EXPECT_EQ(found->line, 2u);
    EXPECT_EQ(found->column, 4u);
}

}  // namespace
}  // namespace zarventa
