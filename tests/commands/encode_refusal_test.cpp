/*
 * Checks the refusal layer that Encode consults before writing. MessageRefusal judges the message
 * alone, FirstEncodeRefusal judges keyword, message and picture together, and RoomOnWalk counts
 * the symbols that fit on a walk. The tests pin the wording of the unhideable-character dialog and
 * the order in which refusals are tried. They also check that the computed room agrees with what
 * EncodeCommand then accepts and refuses.
 */
#include "commands/encode_refusal.h"

#include <gtest/gtest.h>

#include "commands/dialog_texts.h"
#include "commands/encode_command.h"
#include "commands/keyword_check.h"
#include "commands/testing/fake_host.h"

namespace zarventa {
namespace {

using Kind = EncodeRefusalKind;

// Line and column are each written as one digit, by offsetting from '0', so only values 0 to 9
// come out right.
std::u16string UnhideableText(std::u16string_view described, int line, int column) {
    return u"The message holds a character that cannot be hidden: " + std::u16string(described) +
           u" in line " + std::u16string(1, static_cast<char16_t>(u'0' + line)) + u", column " +
           std::u16string(1, static_cast<char16_t>(u'0' + column)) +
           u".  Please remove or replace it.";
}

TEST(EncodeRefusal, NamesTheCharacterOrItsCodePointWhereItShowsNothing) {
    struct Case {
        std::u16string message;
        std::u16string described;
    };
    const Case cases[] = {
        {u"a#b", u"\"#\""},
        {u"a\u20acb", u"\"\u20ac\""},
        {u"a\u201cb", u"\"\u201c\""},          // a curly quote
        {u"a\U0001F600b", u"\"\U0001F600\""},  // outside the BMP: one character
        {u"a\tb", u"U+0009"},                  // controls
        {u"a\x7f"
         u"b",
         u"U+007F"},
        {u"a\u00a0b", u"U+00A0"},  // spaces other than the plain one
        {u"a\u2003b", u"U+2003"},
        {u"a\u200bb", u"U+200B"},  // zero-width and format characters
        {u"a\ufeffb", u"U+FEFF"},
        {u"ae\u0301", u"U+0301"},  // a combining mark on its own
        {u"a\ufe0fb", u"U+FE0F"},  // a variation selector
        {u"a" + std::u16string(1, char16_t{0xD83D}) + u"b", u"U+D83D"},  // a lone surrogate
        {u"a\ue000b", u"U+E000"},                                        // private use
        {u"a\uffffb", u"U+FFFF"},
    };
    for (const Case& c : cases) {
        const auto refusal = MessageRefusal(c.message);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->kind, Kind::kUnhideableCharacter);
        // In "ae" followed by a combining mark, the mark stands in column 3. Every other case puts
        // the character in column 2, after "a".
        const int column = c.message.starts_with(u"ae") ? 3 : 2;
        EXPECT_EQ(refusal->text, UnhideableText(c.described, 1, column));
    }
}

TEST(EncodeRefusal, MessagesThatReadBackAsWrittenPassTheMessageChecks) {
    // Runs of one or two asterisks, a trailing CR LF, and the punctuation the alphabet takes all
    // pass.
    for (const std::u16string message :
         {u"", u"a", u"**a", u"a**b*c", u"*\r\n**a", u"two\r\nlines\r\n", u"\"$%'()+,-./=?@^!"}) {
        EXPECT_EQ(MessageRefusal(message), std::nullopt);
    }
}

TEST(EncodeRefusal, TheFirstRefusalThatAppliesSpeaks) {
    // 20 x 15 = 300 pixels. "Tamik": step 4, 75 positions, then the walk repeats.
    // "aacj": step 329, 10 positions inside, then outside for good.
    const CarrierImage carrier = test_support::NoisyCarrier(20, 15);
    struct Case {
        std::u16string keyword;
        std::u16string message;
        Kind kind;
    };
    const std::u16string tooLong(298, u'x');
    // Each row also breaks every later rule, so only the earliest check can give its kind. For
    // example, the "Tam" row also holds ':', "***", a lone CR, and 298 x characters, which need
    // 301 of the 300 pixels.
    const Case cases[] = {
        {u"Tam", u"a:***\r" + tooLong, Kind::kKeyBadLength},
        {u"cat's", u"a:***\r" + tooLong, Kind::kKeyNoStep},
        {u"Tamik", u"a***\r:" + tooLong, Kind::kUnhideableCharacter},
        {u"Tamik", u"\ra***" + tooLong + u"*", Kind::kThreeAsterisks},
        {u"Tamik", u"\ra" + tooLong + u"*", Kind::kTrailingAsterisk},
        {u"Tamik", u"a\rb" + tooLong, Kind::kLoneCarriageReturn},
        {u"aacj", tooLong, Kind::kTooSmall},
        {u"aacj", u"abcdefgh", Kind::kWalkLeavesPicture},
        {u"Tamik", std::u16string(73, u'x'), Kind::kTooManySymbols},
    };
    for (const Case& c : cases) {
        const auto refusal = FirstEncodeRefusal(c.keyword, c.message, carrier);
        ASSERT_TRUE(refusal.has_value()) << static_cast<int>(c.kind);
        EXPECT_EQ(refusal->kind, c.kind);
    }
    // "abcdefg" needs 7 + 3 = 10 positions, all of them inside. 72 x characters need 75, the whole
    // step-4 walk.
    EXPECT_EQ(FirstEncodeRefusal(u"aacj", u"abcdefg", carrier), std::nullopt);
    EXPECT_EQ(FirstEncodeRefusal(u"Tamik", std::u16string(72, u'x'), carrier), std::nullopt);
}

TEST(EncodeRefusal, WhatFitsEncodesAtTheFirstPassAndOneMoreIsRefused) {
    struct Case {
        std::u16string keyword;
        std::int32_t width;
        std::int32_t height;
        std::uint64_t fit;
    };
    // Each fit is the walk's distinct positions less three for the terminator: 75 gives 72, 315
    // gives 312, 300 gives 297, 10 gives 7, 29 gives 26, and 1 gives 0.
    const Case cases[] = {
        {u"Tamik", 20, 15, 72},   // step 4: 300 / 4 positions
        {u"Tamik", 21, 15, 312},  // 315 pixels: step 4 visits every one
        {u"aalg", 20, 15, 297},   // step 7, coprime with 300
        {u"aacj", 20, 15, 7},     // step 329: 10 positions, then outside
        {u"abcr", 40, 30, 26},    // step 1241 on 1200: 29 positions, then outside
        {u"daBa", 20, 15, 0},     // step 0: one pixel
    };
    for (const Case& c : cases) {
        const CarrierImage carrier = test_support::NoisyCarrier(c.width, c.height);
        const WalkRoom room = RoomOnWalk(*CheckKeyword(c.keyword).step, carrier);
        EXPECT_EQ(room.SymbolsThatFit(), c.fit) << c.width << " " << c.keyword.size();

        test_support::FakeHost fits;
        fits.carrier = carrier;
        fits.keyword = c.keyword;
        fits.message = std::u16string(c.fit, u'k');
        EXPECT_EQ(EncodeCommand(fits), EncodeOutcome::kComplete) << c.fit;
        EXPECT_EQ(fits.state.retryCount, 0);

        test_support::FakeHost tooMany;
        tooMany.carrier = carrier;
        tooMany.keyword = c.keyword;
        // One symbol past the fit may be caught by any of three refusals, depending on which check
        // trips first. Every one of them must leave the carrier unchanged.
        tooMany.message = std::u16string(c.fit + 1, u'k');
        // Where the walk visits every pixel, the test of characters against pixels
        // comes first.
        const EncodeOutcome outcome = EncodeCommand(tooMany);
        EXPECT_TRUE(outcome == EncodeOutcome::kTooManySymbols ||
                    outcome == EncodeOutcome::kWalkLeavesPicture ||
                    outcome == EncodeOutcome::kTooSmall)
            << c.fit;
        EXPECT_EQ(tooMany.carrier, carrier);
    }
}

}  // namespace
}  // namespace zarventa
