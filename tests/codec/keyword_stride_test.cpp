#include "codec/keyword_stride.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zarventa {
namespace {

std::vector<KeywordValue> Codes(std::initializer_list<double> values) {
    std::vector<KeywordValue> result;
    for (double value : values) {
        result.push_back(KeywordValue::Code(value));
    }
    return result;
}

TEST(KeywordStride, WorkedExamplesOnKeywordValues) {
    struct Case {
        std::vector<KeywordValue> values;
        double step;
    };
    const Case cases[] = {
        {Codes({2, 1, 4, 3}), 19},
        {Codes({2, 1, 4, 3, 1}), 20},
        {Codes({2, 1, 4, 3, 1, 1}), 21},
        {Codes({2, 1, 4, 3, 0.33, 0.33, 0.33}), 18},
        {Codes({2, 1, 4, 3, 5, 6, 7, 27, 0.33}), 47},
        {Codes({0.67, 0.33, 2, 1}), 76},  // negative ratio, exponent exactly 2
        {Codes({27, 0.33, 27, 0.33, 0.33}), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepFromKeywordValues(c.values), c.step) << c.step;
    }
}

TEST(KeywordStride, StepsCanBeFarLargerThanAnyPicture) {
    const std::optional<double> step = StepFromKeywordValues(Codes({1.33, 27, 0.33, 27}));
    ASSERT_TRUE(step.has_value());
    EXPECT_NEAR(*step / 8.26e18, 1.0, 1e-3);
    EXPECT_EQ(*step, std::floor(*step));
}

TEST(KeywordStride, UnsetEntriesCountAsZeroWhereTheyCanBeUsed) {
    auto values = Codes({2, 1, 4, 3, 5, 6, 7, 27, 0.33});
    values[3] = KeywordValue::Unset();  // c4: the base term becomes 0
    EXPECT_EQ(StepFromKeywordValues(values), 27);
    values = Codes({2, 1, 4, 3, 5, 6, 7, 27, 0.33});
    values[8] = KeywordValue::Unset();  // a tail entry adds nothing
    EXPECT_EQ(StepFromKeywordValues(values), 46);
}

TEST(KeywordStride, KeywordsWithoutAFiniteStepAreReported) {
    const auto e = KeywordValue::Empty();
    const auto u = KeywordValue::Unset();
    const auto c = [](double value) { return KeywordValue::Code(value); };
    const std::vector<KeywordValue> cases[] = {
        {c(1), c(1), c(4), c(3)},                       // ln(c1) = 0
        {e, c(1), c(4), c(3)},                          // empty text in a used position
        {c(2), e, c(4), c(3)},                          //
        {c(2), c(1), e, c(3)},                          //
        {c(2), c(1), c(4), e},                          //
        {c(2), u, c(4), c(3)},                          // ln(0)
        {c(2), c(1), u, c(3)},                          // 1 / 0
        {c(2), c(1), c(4), c(3), e},                    // angle term
        {c(2), c(1), c(4), c(3), u},                    // 0 ^ -1
        {c(2), c(1), c(4), c(3), c(1), u},              //
        {c(2), c(1), c(4), c(3), c(1), c(1), u},        //
        {c(2), c(1), c(4), c(3), c(1), c(1), e},        //
        {c(2), c(1), c(4), c(3), c(1), c(1), c(1), e},  // tail
        {c(0.67), c(0.33), c(0.33), c(1)},              // negative ratio, fractional power
        {c(0.67), c(0.33), c(3), c(1)},                 //
    };
    for (const auto& values : cases) {
        EXPECT_EQ(StepFromKeywordValues(values), std::nullopt) << values.size();
    }
}

TEST(KeywordStride, NegativeRatioWithWholeExponents) {
    // c3 = 1, 2 or 4 gives the exponents 4, 2 and 1.
    for (double c3 : {1.0, 2.0, 4.0}) {
        EXPECT_TRUE(StepFromKeywordValues(Codes({0.67, 0.33, c3, 1})).has_value()) << c3;
    }
}

TEST(KeywordStride, TheDefaultKeywordGivesItsRecordedStep) {
    // Recorded under the storage alphabet: pictures written with the default keyword
    // depend on it.
    const KeywordStrideResult result = KeywordStride(u"Tamik");
    EXPECT_EQ(result.step, 4);
    EXPECT_EQ(result.lastLookedUp, 4u);
}

TEST(KeywordStride, KeywordCharactersMapThroughTheAlphabet) {
    // f, c, l, i are the code values 2, 1, 4 and 3.
    EXPECT_EQ(KeywordStride(u"fcli").step, 19);
    EXPECT_EQ(KeywordStride(u"fclic").step, 20);
    EXPECT_EQ(KeywordStride(u"fclicc").step, 21);
    // A keyword that starts with c has c1 = 1.
    EXPECT_EQ(KeywordStride(u"cat's").step, std::nullopt);
    EXPECT_EQ(KeywordStride(u"fc:i").step, std::nullopt);
}

TEST(KeywordStride, PositionsFiveToSevenAreIgnoredFromEightCharactersOn) {
    const auto step = KeywordStride(u"fcliefgbacd").step;
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(KeywordStride(u"fcli:;&bacd").step, step);
    EXPECT_EQ(KeywordStride(u"fcliXYZbacd").step, step);
}

TEST(KeywordStride, TheCharacterAfterALineBreakIsNotLookedUp) {
    // A line break in position 7 leaves position 8 unset: whatever stands there, even a
    // character without a code value, the tail counts 0 for it.
    const auto withLetter = KeywordStride(u"fcliab\rXa");
    const auto withColon = KeywordStride(u"fcliab\r:a");
    EXPECT_EQ(withLetter.step, 20);  // tail 0 + 0.33 on the base term 19.93...
    EXPECT_EQ(withColon.step, withLetter.step);
    EXPECT_EQ(withLetter.lastLookedUp, 8u);

    // In the tail the line break itself counts 27.
    EXPECT_EQ(KeywordStride(u"fcliabc\rXa").step, 47);

    // A line break as the last-but-one character: the last one is skipped.
    const auto lastSkipped = KeywordStride(u"fcliabc\r:");
    EXPECT_EQ(lastSkipped.step, 46);
    EXPECT_EQ(lastSkipped.lastLookedUp, 7u);

    // A line break in position 4 leaves c5 unset, which the angle term cannot take.
    EXPECT_EQ(KeywordStride(u"fcl\rc").step, std::nullopt);
}

}  // namespace
}  // namespace zarventa
