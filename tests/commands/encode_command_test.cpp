#include "commands/encode_command.h"

#include <gtest/gtest.h>

#include "codec/pixel_grid.h"
#include "commands/decode_command.h"
#include "commands/dialog_texts.h"
#include "tests/commands/fake_host.h"

namespace zarventa {
namespace {

using testing::FakeHost;

std::u16string Text(std::u16string_view text) {
    return std::u16string(text);
}

int ChangedPixels(const CarrierImage& before, const CarrierImage& after) {
    int changed = 0;
    for (std::size_t i = 0; i < before.Pixels().size(); ++i) {
        changed += before.Pixels()[i] != after.Pixels()[i] ? 1 : 0;
    }
    return changed;
}

TEST(EncodeCommand, HidesAMessageThatDecodesBack) {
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

        host.dialogs.clear();
        host.message = u"something else";
        EXPECT_EQ(DecodeCommand(host), DecodeOutcome::kTerminatorFound);
        EXPECT_EQ(host.message, message);
        EXPECT_EQ(host.DialogTexts(), std::vector{Text(texts::kDecodingComplete)});
    }
}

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
        host.message = c.message + u"!!!";
        const CarrierImage before = host.carrier;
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

TEST(EncodeCommand, MessagesThatCannotVerifyFailAfterTheRetryLimit) {
    struct Case {
        std::u16string message;
        std::int16_t passes;
    };
    const Case cases[] = {
        {u"colon: here", 13},
        {u"lone\rCR", 13},
        {u"tab\there", 13},
        {u"caf\u00e9", 13},
        {u"a***b", 13},
        {u"ends in a star*", 13},
        {std::u16string(499, u'x') + u":", 8},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.carrier = testing::NoisyCarrier(40, 30);
        host.keyword = u"aalg";  // step 7, coprime with 1200
        host.message = c.message;
        EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kIntegrityFailed) << c.message.size();
        EXPECT_EQ(host.state.retryCount, c.passes);
        EXPECT_EQ(host.DialogTexts(), std::vector{Text(texts::kEncodingFailed)});
        EXPECT_EQ(host.message, c.message);
        EXPECT_EQ(host.state.verifyingFlag, kFlagClear);
    }
}

TEST(EncodeCommand, RetryLimitFollowsTheMessageLength) {
    struct Case {
        std::size_t length;
        std::int16_t limit;
    };
    const Case cases[] = {{0, 13},   {499, 13}, {500, 8},  {999, 8},  {1000, 6}, {1499, 6},
                          {1500, 5}, {2499, 5}, {2500, 4}, {4999, 4}, {5000, 3}, {100000, 3}};
    for (const Case& c : cases) {
        FakeHost host;
        host.carrier = testing::NoisyCarrier(400, 300);
        host.keyword = u"aalg";  // step 7, coprime with 120000
        // A character without a code value makes every pass fail; it is not counted
        // apart, so a length of 0 cannot fail and is checked through its first pass.
        host.message = c.length == 0 ? u"" : std::u16string(c.length - 1, u'x') + u":";
        int passes = 0;
        host.onYield = [&passes](FakeHost& h, int) {
            if (h.captions.back().starts_with(u"Encoding: 0/")) {
                ++passes;
            }
            return AfterYield::kGoOn;
        };
        const EncodeOutcome outcome = EncodeCommand(host);
        if (c.length == 0) {
            EXPECT_EQ(outcome, EncodeOutcome::kComplete);
            continue;
        }
        EXPECT_EQ(outcome, EncodeOutcome::kIntegrityFailed) << c.length;
        EXPECT_EQ(passes, c.limit) << c.length;
        EXPECT_EQ(host.state.retryCount, c.limit) << c.length;
    }
}

TEST(EncodeCommand, ACancelBeforeTheRunHasNoEffect) {
    FakeHost host;
    host.message = u"hello";
    host.state.cancelFlag = kFlagSet;
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
}

TEST(EncodeCommand, CancelDuringTheWalkHidesOneMoreSymbol) {
    FakeHost host;
    host.keyword = u"aalg";
    host.message = u"abcdefgh";
    const CarrierImage before = host.carrier;
    host.onYield = [](FakeHost& h, int yield) {
        if (yield == 3) {
            h.state.cancelFlag = kFlagSet;
        }
        return AfterYield::kGoOn;
    };
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kCancelled);
    EXPECT_EQ(host.DialogTexts(), std::vector{Text(texts::kEncodingCancelled)});
    EXPECT_EQ(host.message, u"abcdefgh");
    EXPECT_EQ(host.state.verifyingFlag, kFlagClear);
    // a, b and c are written; the pixels stay changed.
    const PixelGrid grid(host.carrier);
    for (double index : {7.0, 14.0, 21.0}) {
        const PixelXY xy = grid.IndexToXY(index);
        EXPECT_NE(host.carrier.ColourAt(static_cast<int>(xy.x), static_cast<int>(xy.y)),
                  before.ColourAt(static_cast<int>(xy.x), static_cast<int>(xy.y)))
            << index;
    }
    EXPECT_EQ(host.carrier.ColourAt(8, 1), before.ColourAt(8, 1));  // index 28, the 4th
}

TEST(EncodeCommand, ACancelAtTheEndOfTheWalkIsClearedByTheVerification) {
    FakeHost host;
    host.message = u"ab";
    // Yields 1 to 5 precede a, b, *, *, *; yield 6 precedes the end of the text.
    host.onYield = [](FakeHost& h, int yield) {
        if (yield == 6) {
            h.state.cancelFlag = kFlagSet;
        }
        return AfterYield::kGoOn;
    };
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
    EXPECT_EQ(host.DialogTexts(), std::vector{Text(texts::kEncodingComplete)});
}

TEST(EncodeCommand, ACancelDuringTheVerificationEndsOnlyTheDecode) {
    FakeHost host;
    host.message = u"ab";
    // Yield 7 precedes the verification's first symbol: it reads "a" alone.
    host.onYield = [](FakeHost& h, int yield) {
        if (yield == 7) {
            h.state.cancelFlag = kFlagSet;
        }
        return AfterYield::kGoOn;
    };
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kComplete);
    EXPECT_EQ(host.DialogTexts(),
              (std::vector{Text(texts::kDecodingCancelled), Text(texts::kEncodingComplete)}));
    EXPECT_EQ(host.state.retryCount, 1);
}

TEST(EncodeCommand, ExitDuringARunStopsAtOnce) {
    FakeHost host;
    host.message = u"abcdef";
    host.onYield = [](FakeHost&, int yield) {
        return yield == 3 ? AfterYield::kAbandon : AfterYield::kGoOn;
    };
    EXPECT_EQ(EncodeCommand(host), EncodeOutcome::kAbandoned);
    EXPECT_TRUE(host.dialogs.empty());
}

TEST(EncodeCommand, WritesTheSamePixelsWhateverTheHost) {
    // Two runs on equal carriers give equal pixels: nothing depends on the host's
    // timing or on earlier runs.
    FakeHost first;
    FakeHost second;
    first.message = second.message = u"Same message";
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
