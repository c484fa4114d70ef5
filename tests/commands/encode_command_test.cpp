/*
 * Exercises EncodeCommand end to end on a FakeHost, whose fields stand for the message box, the
 * keyword box, the carrier picture, the caption, the dialogs and the shared state flags. Each test
 * sets these fields, runs one Encode, and checks the outcome together with what must or must not
 * have changed: pixels, message, captions, verifying flag and retry count. The onYield hook runs
 * at every yield of the walk, and it is how tests inject a cancel, an abandon or a corrupted pixel
 * at a chosen point. A decode on the same host closes the round trip, and the refusal tests
 * require that nothing is touched before the first pixel write.
 */
#include "commands/encode_command.h"

#include <gtest/gtest.h>

#include "codec/pixel_grid.h"
#include "commands/decode_command.h"
#include "commands/dialog_texts.h"
#include "commands/testing/fake_host.h"

namespace zarventa {
namespace {

using test_support::FakeHost;

// Copies a dialog text constant into an owned string, so that it can sit in a std::vector compared
// against host.DialogTexts().
std::u16string Text(std::u16string_view text) {
    return std::u16string(text);
}

// Counts the indices whose stored pixel value differs between the two carriers. Indices run over
// before's pixels, so after must hold at least as many.
int ChangedPixels(const CarrierImage& before, const CarrierImage& after) {
    int changed = 0;
    for (std::size_t i = 0; i < before.Pixels().size(); ++i) {
        changed += before.Pixels()[i] != after.Pixels()[i] ? 1 : 0;
    }
    return changed;
}

TEST(EncodeCommand, HidesAMessageThatDecodesBack) {
    // Covers the empty message, a CR LF pair, most of the punctuation the alphabet takes, and
    // single and double asterisks, which the refusal tests allow where three in a row are refused.
    const std::u16string messages[] = {
        u"",
        u"Hello, world!",
        u"two\r\nlines, \"quoted\" (and 100% ^sure^) @ $5 = 7/2 - 1 + 3?",
        u"*a*b**c",
    };
    for (const std::u16string& message : messages) {
        FakeHost host;
        host.message = message;
        EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
        EXPECT_EQ(host.DialogTexts(), std::vector{Text(texts::kEncodingComplete)});
        EXPECT_EQ(host.message, message);
        EXPECT_EQ(host.state.verifyingFlag, kFlagClear);
        EXPECT_EQ(host.state.retryCount, 0);

        // Clearing the dialogs and overwriting the message lets the checks that follow see only
        // what the decode produced.
        host.dialogs.clear();
        host.message = u"something else";
        EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kTerminatorFound);
        EXPECT_EQ(host.message, message);
        EXPECT_EQ(host.DialogTexts(), std::vector{Text(texts::kDecodingComplete)});
    }
}

// With no text, progress counts only the three terminator asterisks, so the denominator is 3.
// Percentages are cut after two decimals, not rounded: 2/3 shows 66.66, not 66.67.
TEST(EncodeCommand, AnEmptyMessageShowsTheTerminatorsProgress) {
    FakeHost host;
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
    const std::vector<std::u16string> expected = {
        u"Encoding: 0/3 = 0%",
        u"Encoding: 1/3 = 33.33%",
        u"Encoding: 2/3 = 66.66%",
        u"Encoding: 3/3 = 100%",
    };
    EXPECT_EQ(host.captions, expected);
    EXPECT_EQ(host.caption, u"Encoding: 3/3 = 100%");  // the caption is not restored
}

// "a\r\nb" is four characters plus three asterisks, 7 in all. The line break moves progress by two
// characters in one step, so 2/7 never appears and the captions jump from 1/7 to 3/7.
TEST(EncodeCommand, ALineBreakUsesOnePixelAndTwoCharacters) {
    FakeHost host;
    host.message = u"a\r\nb";
    const CarrierImage before = host.carrier;
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
    const std::vector<std::u16string> expected = {
        u"Encoding: 0/7 = 0%",     u"Encoding: 1/7 = 14.28%", u"Encoding: 3/7 = 42.85%",
        u"Encoding: 4/7 = 57.14%", u"Encoding: 5/7 = 71.42%", u"Encoding: 6/7 = 85.71%",
        u"Encoding: 7/7 = 100%",
    };
    EXPECT_EQ(host.captions, expected);
    EXPECT_LE(ChangedPixels(before, host.carrier), 6);  // a, line break, b, * * *
}

// Both keywords are refused before any caption, pixel write or message edit, each with its own
// dialog. The four-character "fcli" afterwards shows that four characters are enough.
TEST(EncodeCommand, RefusesAKeywordBeforeChangingAnything) {
    const std::pair<std::u16string, std::u16string_view> cases[] = {
        {u"Tam", texts::kKeyBadLength},
        {u"cat's", texts::kKeyNoStep},
    };
    for (const auto& [keyword, dialog] : cases) {
        FakeHost host;
        host.keyword = keyword;
        host.message = u"message";
        const CarrierImage before = host.carrier;
        EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kKeyInvalid);
        EXPECT_EQ(host.DialogTexts(), std::vector{Text(dialog)});
        EXPECT_EQ(host.message, u"message");
        EXPECT_EQ(host.messageChanges, 0u);
        EXPECT_EQ(host.state.verifyingFlag, kFlagClear);
        EXPECT_EQ(host.carrier, before);
        EXPECT_TRUE(host.captions.empty());
    }
    FakeHost four;
    four.keyword = u"fcli";
    EXPECT_EQ(EncodeCommand(four), EncodeOutcome::kComplete);
}

TEST(EncodeCommand, CapacityIsTheCharacterCountWithTheTerminator) {
    // 20 x 15 = 300 pixels: a text of 297 characters plus the terminator fits exactly.
    FakeHost fits;
    fits.keyword = u"aalg";  // step 7, coprime with 300: every pixel once
    fits.message = std::u16string(297, u'x');
    EXPECT_EQ(EncodeCommand(fits), EncodeOutcome::kComplete);

    FakeHost tooLong;
    tooLong.keyword = u"aalg";
    // 298 characters plus three asterisks need 301 pixels, one more than the 300 available, so the
    // run stops at the size check and the carrier stays as it was.
    tooLong.message = std::u16string(298, u'x');
    const CarrierImage before = tooLong.carrier;
    EXPECT_EQ(EncodeCommand(tooLong), EncodeOutcome::kTooSmall);
    EXPECT_EQ(tooLong.DialogTexts(), std::vector{Text(texts::kImageTooSmall)});
    EXPECT_EQ(tooLong.message, std::u16string(298, u'x'));
    EXPECT_EQ(tooLong.carrier, before);
    EXPECT_EQ(tooLong.state.verifyingFlag, kFlagClear);
}

TEST(EncodeCommand, RefusesAWalkThatLeavesThePictureBeforeWritingAPixel) {
    struct Case {
        std::u16string keyword;
        std::u16string message;
    };
    const Case cases[] = {
        {u"aacj", u"abcdefg"},  // step 329 on 300 pixels: 10 symbols inside, the 11th not
        {u"aacs", u""},         // step 626: every index outside
        {u"daBaa", u"x"},       // step -1
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.keyword = c.keyword;
        // The "!!!" tail adds three symbols to every case, so "abcdefg!!!" needs 10 + 3 = 13
        // positions against the 10 inside. The "inside" run below drops the tail and needs exactly
        // 7 + 3 = 10.
        host.message = c.message + u"!!!";
        const CarrierImage before = host.carrier;
        // The streamed keyword length only labels which case failed.
        EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kWalkLeavesPicture) << c.keyword.size();
        EXPECT_EQ(host.DialogTexts(), std::vector{Text(texts::kKeyUnusableWithPicture)});
        EXPECT_EQ(host.carrier, before);
        EXPECT_EQ(host.message, c.message + u"!!!");
        EXPECT_EQ(host.state.verifyingFlag, kFlagClear);
    }
    FakeHost inside;
    inside.keyword = u"aacj";
    inside.message = u"abcdefg";  // with the terminator exactly the 10 positions inside
    EXPECT_EQ(EncodeCommand(inside), EncodeOutcome::kComplete);
}

TEST(EncodeCommand, RefusesAMessageThatCouldNotReadBackBeforeChangingAnything) {
    struct Case {
        std::u16string message;
        std::u16string dialog;
    };
    const Case cases[] = {
        {u"colon: here",
         u"The message holds a character that cannot be hidden: \":\" in line 1, column 6.  "
         u"Please remove or replace it."},
        {u"tab\r\nand\there",
         u"The message holds a character that cannot be hidden: U+0009 in line 2, column 4.  "
         u"Please remove or replace it."},
        {u"caf\u00e9",
         u"The message holds a character that cannot be hidden: \"\u00e9\" in line 1, "
         u"column 4.  Please remove or replace it."},
        {u"a***b", Text(texts::kThreeAsterisks)},
        {u"ends in a star*", Text(texts::kTrailingAsterisk)},
        {u"lone\rCR",
         u"The message holds a carriage return without a line feed in line 1, column 5.  "
         u"Please remove it or make it a line break."},
        // The first that applies speaks: a character before asterisks, asterisks before
        // a lone CR, and the message before the picture (300 pixels here).
        {u"**\r***:" + std::u16string(400, u'x'),
         u"The message holds a character that cannot be hidden: \":\" in line 2, column 4.  "
         u"Please remove or replace it."},
        {u"\r***" + std::u16string(400, u'x'), Text(texts::kThreeAsterisks)},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.message = c.message;
        // Presetting the retry count to 5 shows that a refused message leaves the counter alone
        // rather than resetting it to 0.
        host.state.retryCount = 5;
        const CarrierImage before = host.carrier;
        EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kMessageRefused) << c.message.size();
        EXPECT_EQ(host.DialogTexts(), std::vector{c.dialog});
        EXPECT_EQ(host.carrier, before);
        EXPECT_EQ(host.message, c.message);
        EXPECT_EQ(host.messageChanges, 0u);
        EXPECT_EQ(host.state.verifyingFlag, kFlagClear);
        EXPECT_EQ(host.state.retryCount, 5);
        EXPECT_TRUE(host.captions.empty());
        // No yield at all means the walk never began.
        EXPECT_EQ(host.yields, 0);
    }
    // A keyword is checked before the message.
    FakeHost both;
    both.keyword = u"Tam";
    both.message = u"a:b";
    EXPECT_EQ(EncodeCommand(both), EncodeOutcome::kKeyInvalid);
    EXPECT_EQ(both.DialogTexts(), std::vector{Text(texts::kKeyBadLength)});
}

TEST(EncodeCommand, RefusesMoreSymbolsThanTheWalkVisitsPixels) {
    // "Tamik" gives step 4: on 20 x 15 = 300 pixels the walk visits 75 of them, and then
    // comes back to the first. 72 symbols and the terminator fit; a line break is one.
    const std::u16string fits = std::u16string(70, u'x') + u"\r\ny";
    FakeHost host;
    host.message = fits;
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
    EXPECT_EQ(host.state.retryCount, 0);

    struct Case {
        std::u16string message;
        std::u16string dialog;
    };
    // The first case adds "z" for 73 symbols. 290 x plus the terminator is 293, which is within
    // the 300 pixels but far past the walk's 72.
    const Case cases[] = {
        {fits + u"z",
         u"The message has 73 symbols, but only 72 fit in this picture with this keyword.  "
         u"Please shorten the message, or choose another keyword or a larger picture."},
        {std::u16string(290, u'x'),  // passes the test of characters against pixels
         u"The message has 290 symbols, but only 72 fit in this picture with this keyword.  "
         u"Please shorten the message, or choose another keyword or a larger picture."},
    };
    for (const Case& c : cases) {
        FakeHost tooMany;
        tooMany.message = c.message;
        // Saving the caption shows that a symbol-count refusal leaves it untouched, while a
        // completed run leaves the last progress caption in place.
        const std::u16string caption = tooMany.caption;
        const CarrierImage before = tooMany.carrier;
        EXPECT_EQ(EncodeCommand(tooMany), EncodeOutcome::kTooManySymbols);
        EXPECT_EQ(tooMany.DialogTexts(), std::vector{c.dialog});
        EXPECT_EQ(tooMany.carrier, before);
        EXPECT_EQ(tooMany.message, c.message);
        EXPECT_EQ(tooMany.state.verifyingFlag, kFlagClear);
        EXPECT_EQ(tooMany.caption, caption);
    }

    // Step 0 visits one pixel only: an empty message still fits, its three asterisks on
    // the same pixel; one symbol does not.
    FakeHost empty;
    empty.keyword = u"daBa";
    EXPECT_EQ(EncodeCommand(empty), EncodeOutcome::kComplete);
    FakeHost one;
    one.keyword = u"daBa";
    one.message = u"a";
    EXPECT_EQ(EncodeCommand(one), EncodeOutcome::kTooManySymbols);
    // The dialog switches to "symbol" and "none" for the counts 1 and 0.
    EXPECT_EQ(one.DialogTexts(),
              std::vector{Text(u"The message has 1 symbol, but none fit in this picture with "
                               u"this keyword.  Please shorten the message, or choose another "
                               u"keyword or a larger picture.")});
}

TEST(EncodeCommand, RetryLimitFollowsTheMessageLength) {
    struct Case {
        std::size_t length;
        std::int16_t limit;
    };
    // The limit falls at 500, 1000, 1500, 2500 and 5000 characters, and each boundary is tried on
    // both sides.
    const Case cases[] = {{0, 13},   {499, 13}, {500, 8},  {999, 8},  {1000, 6}, {1499, 6},
                          {1500, 5}, {2499, 5}, {2500, 4}, {4999, 4}, {5000, 3}, {100000, 3}};
    for (const Case& c : cases) {
        FakeHost host;
        // 400 x 300 = 120000 pixels, so even 100000 characters plus the terminator fit on the
        // step-7 walk.
        host.carrier = test_support::NoisyCarrier(400, 300);
        host.keyword = u"aalg";  // step 7, coprime with 120000
        host.message = std::u16string(c.length, u'x');
        int passes = 0;
        // A yield with nothing consumed marks the start of a hiding pass, so this counts passes.
        host.onYield = [&passes](FakeHost& h, int) {
            if (h.progress.consumed == 0) {
                ++passes;
            }
            // Once a pass has hidden everything, the walk's first pixel gets a reading
            // without a symbol, or the symbol "a": every verification fails.
            if (h.progress.consumed == h.progress.length) {
                // On a 400-wide picture, {7, 0} is index 7 = 7 + 0 x 400. The colour written
                // alternates with the parity of the pass.
                WritePixel(h.carrier, {7, 0},
                           passes % 2 == 0 ? Channels{28, 100, 101} : Channels{0, 0, 0});
            }
            return AfterYield::kGoOn;
        };
        EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kIntegrityFailed) << c.length;
        // The number of passes and the final retry count both equal the limit from the table.
        EXPECT_EQ(passes, c.limit) << c.length;
        EXPECT_EQ(host.state.retryCount, c.limit) << c.length;
        EXPECT_EQ(host.DialogTexts(), std::vector{Text(texts::kEncodingFailed)});
        EXPECT_EQ(host.message, std::u16string(c.length, u'x'));
        EXPECT_EQ(host.state.verifyingFlag, kFlagClear);
    }
}

TEST(EncodeCommand, ACancelBeforeTheRunHasNoEffect) {
    FakeHost host;
    host.message = u"hello";
    host.state.cancelFlag = kFlagSet;
    // A cancel flag left set before the run starts is not taken as a cancel of this run.
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
}

TEST(EncodeCommand, CancelDuringTheWalkHidesOneMoreSymbol) {
    FakeHost host;
    host.keyword = u"aalg";
    host.message = u"abcdefgh";
    const CarrierImage before = host.carrier;
    // The cancel raised at yield 3 comes before "c". The symbol "c" is still written, and the walk
    // stops before "d".
    host.onYield = test_support::CancelAtYield(3);
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kCancelled);
    EXPECT_EQ(host.DialogTexts(), std::vector{Text(texts::kEncodingCancelled)});
    EXPECT_EQ(host.message, u"abcdefgh");
    EXPECT_EQ(host.state.verifyingFlag, kFlagClear);
    // a, b and c are written; the pixels stay changed.
    const PixelGrid grid(host.carrier);
    // With step 7, "a", "b" and "c" land on indices 7, 14 and 21. IndexToXY takes the index as a
    // double.
    for (double index : {7.0, 14.0, 21.0}) {
        const PixelXY xy = grid.IndexToXY(index);
        EXPECT_NE(host.carrier.ColourAt(static_cast<int>(xy.x), static_cast<int>(xy.y)),
                  before.ColourAt(static_cast<int>(xy.x), static_cast<int>(xy.y)))
            << index;
    }
    // Index 28 = 1 x 20 + 8 on the 20-wide picture gives (8, 1).
    EXPECT_EQ(host.carrier.ColourAt(8, 1), before.ColourAt(8, 1));  // index 28, the 4th
}

TEST(EncodeCommand, ACancelAtTheEndOfTheWalkIsClearedByTheVerification) {
    FakeHost host;
    host.message = u"ab";
    // Yields 1 to 5 precede a, b, *, *, *; yield 6 precedes the end of the text.
    host.onYield = test_support::CancelAtYield(6);
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
    EXPECT_EQ(host.DialogTexts(), std::vector{Text(texts::kEncodingComplete)});
}

TEST(EncodeCommand, ACancelDuringTheVerificationEndsTheWholeRun) {
    // Yields 1 to 6 hide "ab***"; yield 7 precedes the verification's first symbol, 9
    // its third.
    for (const int cancelAt : {7, 9}) {
        FakeHost host;
        host.message = u"ab";
        host.onYield = test_support::CancelAtYield(cancelAt);
        EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kVerificationCancelled);
        EXPECT_EQ(host.DialogTexts(), std::vector{Text(texts::kEncodingCancelledUnchecked)});
        EXPECT_EQ(host.message, u"ab");
        EXPECT_EQ(host.state.verifyingFlag, kFlagClear);
        EXPECT_EQ(host.state.retryCount, 0);
        // A yield count equal to the cancel point shows that no yield, and so no retry pass,
        // followed the cancel.
        EXPECT_EQ(host.yields, cancelAt);  // no further pass
    }
}

TEST(EncodeCommand, ACancelBeforeTheLastSymbolOfTheVerificationStillLetsItFinish) {
    // Yield 11 precedes the last asterisk: the verification ends at the terminator.
    FakeHost host;
    host.message = u"ab";
    host.onYield = test_support::CancelAtYield(11);
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
    EXPECT_EQ(host.DialogTexts(), std::vector{Text(texts::kEncodingComplete)});
}

TEST(EncodeCommand, ExitDuringARunStopsAtOnce) {
    FakeHost host;
    host.message = u"abcdef";
    host.onYield = [](FakeHost&, int yield) {
        // kAbandon at yield 3 ends the run with no dialog at all, unlike a cancel, which shows
        // one.
        return yield == 3 ? AfterYield::kAbandon : AfterYield::kGoOn;
    };
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kAbandoned);
    EXPECT_TRUE(host.dialogs.empty());
}

// A host that shows what changed learns of each pixel before it is written: every
// changed pixel is announced, each announced one is on the walk, and the colour seen at
// the announcement is the colour before the write.
TEST(EncodeCommand, AnnouncesEveryPixelBeforeWritingIt) {
    FakeHost host;
    host.keyword = u"aalg";  // step 7
    host.message = u"abcdefgh";
    const CarrierImage before = host.carrier;
    // The first run is cancelled after "a", "b" and "c" are written, so exactly three writes are
    // announced.
    host.onYield = test_support::CancelAtYield(3);
    ASSERT_EQ(EncodeCommand(host), EncodeOutcome::kCancelled);
    const std::vector<std::pair<std::size_t, Colour>> expected = {{7, before.ColourAtIndex(7)},
                                                                  {14, before.ColourAtIndex(14)},
                                                                  {21, before.ColourAtIndex(21)}};
    EXPECT_EQ(host.announcedWrites, expected);

    // A second run writes the same pixels again: each is announced again, with the
    // colour that the first run left.
    host.announcedWrites.clear();
    // The hook is removed so that the second run goes to completion.
    host.onYield = nullptr;
    const CarrierImage afterFirst = host.carrier;
    ASSERT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
    ASSERT_EQ(host.announcedWrites.size(), 11u);  // 8 letters and the terminator
    for (std::size_t i = 0; i < host.announcedWrites.size(); ++i) {
        const auto [index, colour] = host.announcedWrites[i];
        // The i-th announcement falls at index 7 x (i + 1): 7, 14, … up to 77 for the eleventh.
        EXPECT_EQ(index, 7 * (i + 1)) << i;
        EXPECT_EQ(colour, afterFirst.ColourAtIndex(index)) << i;
    }
    // Every changed pixel is a multiple of 7 no greater than 77, the last of the eleven walk
    // positions.
    for (std::size_t index = 0; index < before.Pixels().size(); ++index) {
        if (host.carrier.ColourAtIndex(index) != before.ColourAtIndex(index)) {
            EXPECT_EQ(index % 7, 0u) << index;
            EXPECT_LE(index, 77u) << index;
        }
    }
}

TEST(EncodeCommand, WritesTheSamePixelsWhateverTheHost) {
    // Two runs on equal carriers give equal pixels: nothing depends on the host's
    // timing or on earlier runs.
    FakeHost first;
    FakeHost second;
    first.message = second.message = u"Same message";
    // The second host rewrites the caption at every yield, which must not change a single pixel.
    second.onYield = [](FakeHost& h, int) {
        h.caption = u"busy";
        return AfterYield::kGoOn;
    };
    EncodeCommand(first);
    EncodeCommand(second);
    EXPECT_EQ(first.carrier, second.carrier);
}

}  // namespace
}  // namespace zarventa
