#include "commands/decode_command.h"

#include <gtest/gtest.h>

#include "commands/dialog_texts.h"
#include "commands/testing/fake_host.h"
#include "tests/commands/planting.h"

namespace zarventa {
namespace {

using test_support::FakeHost;
using test_support::kReads27_33;
using test_support::kReads27_67;
using test_support::kReadsZero;
using test_support::PlantSymbols;

const std::u16string kComplete(texts::kDecodingComplete);
const std::u16string kCancelled(texts::kDecodingCancelled);
const std::u16string kNoMessage(texts::kNoHiddenMessage);

// "Tamik" gives the step 4 on the 20 x 15 test carrier.
constexpr double kTamikStep = 4;

TEST(DecodeCommand, ReadsPlantedSymbolsUpToTheTerminator) {
    struct Case {
        std::u16string planted;
        std::u16string decoded;
    };
    const Case cases[] = {
        {u"Hello, world!***", u"Hello, world!"},
        {u"***", u""},
        {u"two\rlines***", u"two\r\nlines"},
        {u"a***b***", u"a"},          // three asterisks inside a message end it
        {u"ab****", u"ab"},           // a message that ends in an asterisk loses it
        {u"*\r**x***", u"*\r\n**x"},  // a line break between asterisks breaks the run
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.message = u"old text";
        PlantSymbols(host.carrier, kTamikStep, c.planted);
        EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kTerminatorFound);
        EXPECT_EQ(host.message, c.decoded);
        EXPECT_EQ(host.DialogTexts(), std::vector{kComplete});
        EXPECT_EQ(host.messageSelectionStart, 0u);
        EXPECT_EQ(host.messageSelectionLength, 0u);
        EXPECT_EQ(host.state.step, kTamikStep);
    }
}

TEST(DecodeCommand, AReadingThatNoEncodeWritesMeansThereIsNoMessage) {
    // 0, 27.33 and 27.67 have no symbol: wherever one comes before the terminator, the
    // walk holds no message, and the box keeps what the user had.
    for (const char16_t noSymbol : {kReadsZero, kReads27_33, kReads27_67}) {
        for (const std::u16string& planted :
             {std::u16string(1, noSymbol) + u"ab***", u"ab" + std::u16string(1, noSymbol) + u"***",
              u"**" + std::u16string(1, noSymbol) + u"*y***"}) {
            FakeHost host;
            host.message = u"typed by the user";
            PlantSymbols(host.carrier, kTamikStep, planted);
            EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kNoMessage) << int{noSymbol};
            EXPECT_EQ(host.DialogTexts(), std::vector{kNoMessage});
            EXPECT_EQ(host.message, u"typed by the user");
            EXPECT_EQ(host.messageChanges, 0u);
        }
    }
    // The line break's reading, 27, is a symbol.
    FakeHost lineBreak;
    PlantSymbols(lineBreak.carrier, kTamikStep, u"a\rb***");
    EXPECT_EQ(DecodeCommand(lineBreak), DecodeOutcome::kTerminatorFound);
    EXPECT_EQ(lineBreak.message, u"a\r\nb");
}

TEST(DecodeCommand, APositionOutsideThePictureReadsASymbol) {
    // "dabr" gives the step 18912995. A picture of that many pixels in one row has the
    // single-precision pixel count 18912996, so the walk's first index, 18912995, lies
    // just past the last pixel; then it comes back inside: 18912994, 18912993, ...
    // Outside, every read gives the invalid colour, which reads "w".
    constexpr std::int32_t kPixels = 18912995;
    FakeHost host;
    host.keyword = u"dabr";
    host.carrier = CarrierImage(kPixels, 1, ColourOf(90, 120, 150));
    PlantSymbols(host.carrier, kPixels, u"?ab***");
    EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kTerminatorFound);
    EXPECT_EQ(host.state.step, kPixels);
    EXPECT_EQ(host.message, u"wab");
}

TEST(DecodeCommand, RefusesAKeywordBeforeChangingAnything) {
    struct Case {
        std::u16string keyword;
        std::u16string_view dialog;
    };
    const Case cases[] = {
        {u"Tam", texts::kKeyBadLength}, {u"", texts::kKeyBadLength},
        {u"cat's", texts::kKeyNoStep},  // c1 = 1
        {u"bbbb", texts::kKeyNoStep},   // a negative ratio to a fractional power
        {u"ab:d", texts::kKeyNoStep},   // a character without a code value
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.keyword = c.keyword;
        host.message = u"kept";
        host.state.step = 123;
        host.state.cancelFlag = kFlagSet;
        EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kKeyInvalid);
        EXPECT_EQ(host.DialogTexts(), std::vector{std::u16string(c.dialog)});
        EXPECT_EQ(host.message, u"kept");
        EXPECT_EQ(host.state.step, 123);
        EXPECT_EQ(host.state.cancelFlag, kFlagSet);
        EXPECT_EQ(host.messageChanges, 0u);
    }
}

TEST(DecodeCommand, KeywordSelectionRestsOnTheLastCharacterLookedUp) {
    FakeHost host;
    host.keyword = u"Tamik";
    PlantSymbols(host.carrier, kTamikStep, u"x***");
    DecodeCommand(host);
    EXPECT_EQ(host.keywordSelectionStart, 4u);
    EXPECT_EQ(host.keywordSelectionLength, 1u);
}

TEST(DecodeCommand, CancelLetsExactlyOneMoreSymbolThrough) {
    FakeHost host;
    PlantSymbols(host.carrier, kTamikStep, u"abcdefgh***");
    host.onYield = test_support::CancelAtYield(3);
    EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kCancelled);
    EXPECT_EQ(host.message, u"abc");
    EXPECT_EQ(host.DialogTexts(), std::vector{kCancelled});
    EXPECT_EQ(host.state.cancelFlag, kFlagSet);
}

TEST(DecodeCommand, CancelBeforeTheLastAsteriskStillEndsAtTheTerminator) {
    FakeHost host;
    PlantSymbols(host.carrier, kTamikStep, u"ab***");
    host.onYield = test_support::CancelAtYield(5);
    EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kTerminatorFound);
    EXPECT_EQ(host.message, u"ab");
}

TEST(DecodeCommand, ACancelAskedBeforeTheDecodeHasNoEffect) {
    FakeHost host;
    host.state.cancelFlag = kFlagSet;
    PlantSymbols(host.carrier, kTamikStep, u"ab***");
    EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kTerminatorFound);
    EXPECT_EQ(host.state.cancelFlag, kFlagClear);
}

TEST(DecodeCommand, WhileVerifyingItShowsNoDialog) {
    FakeHost found;
    found.state.verifyingFlag = kFlagSet;
    PlantSymbols(found.carrier, kTamikStep, u"ab***");
    EXPECT_EQ(DecodeCommand(found), DecodeOutcome::kTerminatorFound);
    EXPECT_TRUE(found.dialogs.empty());
    EXPECT_EQ(found.message, u"ab");

    FakeHost cancelled;
    cancelled.state.verifyingFlag = kFlagSet;
    PlantSymbols(cancelled.carrier, kTamikStep, u"abcd***");
    cancelled.onYield = [](FakeHost& h, int) {
        h.state.cancelFlag = kFlagSet;
        return AfterYield::kGoOn;
    };
    EXPECT_EQ(DecodeCommand(cancelled), DecodeOutcome::kCancelled);
    EXPECT_TRUE(cancelled.dialogs.empty());  // the Encode command reports the cancel
    EXPECT_EQ(cancelled.message, u"a");
    EXPECT_EQ(cancelled.state.verifyingFlag, kFlagSet);

    FakeHost none;
    none.state.verifyingFlag = kFlagSet;
    none.message = u"ab***";
    EXPECT_EQ(DecodeCommand(none), DecodeOutcome::kNoMessage);
    EXPECT_TRUE(none.dialogs.empty());
    EXPECT_EQ(none.message, u"ab***");
}

TEST(DecodeCommand, EndsByItselfWhenNoTerminatorCanCome) {
    // Walks that repeat (steps 0 to N) or leave the picture (others): a keyword
    // whose walk holds no terminator must not decode for ever.
    struct Case {
        std::u16string keyword;
        double step;
    };
    const Case cases[] = {
        {u"Tamik", 4},  {u"aalg", 7},   {u"daBa", 0},   {u"aala", 1},
        {u"aacj", 329}, {u"aacs", 626}, {u"daBaa", -1},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.keyword = c.keyword;
        host.message = u"before";
        EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kNoMessage) << c.step;
        EXPECT_EQ(host.state.step, c.step);
        EXPECT_EQ(host.message, u"before");
        EXPECT_EQ(host.DialogTexts(), std::vector{kNoMessage});
    }
}

TEST(DecodeCommand, FindsNothingOnAWalkThatLeavesThePicture) {
    // Step 329 on 300 pixels: indexes 29, 58, ... 290 lie inside, then all outside.
    FakeHost host;
    host.keyword = u"aacj";
    PlantSymbols(host.carrier, 329, u"abcdefghij");
    EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kNoMessage);

    FakeHost inside;
    inside.keyword = u"aacj";
    PlantSymbols(inside.carrier, 329, u"abcdefg***");
    EXPECT_EQ(DecodeCommand(inside), DecodeOutcome::kTerminatorFound);
    EXPECT_EQ(inside.message, u"abcdefg");
}

TEST(DecodeCommand, AWrongKeywordOnALargePictureShowsNothingBeforeGivingUp) {
    FakeHost host;
    host.carrier = test_support::NoisyCarrier(1000, 1000);
    // 4 * 31 * 31 * 260: no asterisk triple is likely; make sure of it along the walk.
    PlantSymbols(host.carrier, kTamikStep, std::u16string(250000, u'q'));
    host.message = u"before";
    EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kNoMessage);
    EXPECT_EQ(host.message, u"before");
    EXPECT_EQ(host.messageChanges, 0u);

    // The walk is followed ahead first, with a yield every 65536 symbols: a cancel there
    // leaves the box as the user had it.
    host.onYield = [](FakeHost& h, int) {
        h.state.cancelFlag = kFlagSet;
        return AfterYield::kGoOn;
    };
    host.dialogs.clear();
    EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kCancelled);
    EXPECT_EQ(host.DialogTexts(), std::vector{kCancelled});
    EXPECT_EQ(host.message, u"before");
    EXPECT_EQ(host.messageChanges, 0u);
}

TEST(DecodeCommand, ExitDuringADecodeStopsAtOnce) {
    FakeHost host;
    PlantSymbols(host.carrier, kTamikStep, u"abcdef***");
    host.onYield = [](FakeHost&, int yield) {
        return yield == 2 ? AfterYield::kAbandon : AfterYield::kGoOn;
    };
    EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kAbandoned);
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_EQ(host.message, u"a");
}

}  // namespace
}  // namespace zarventa
