/*
 * Checks the encoding progress caption: the consumed and total symbol counts, then a percentage
 * cut rather than rounded to two decimals, with trailing zeros dropped and the decimal separator
 * supplied by the caller.
 */
#include "commands/progress_caption.h"

#include <gtest/gtest.h>

namespace zarventa {
namespace {

TEST(ProgressCaption, PercentageIsCutToTwoDecimalsWithoutTrailingZeros) {
    struct Case {
        std::size_t consumed;
        std::size_t length;
        std::u16string_view separator;
        std::u16string_view caption;
    };
    // For example, 2/3 is 66.666...%, which is cut to 66.66 rather than rounded to 66.67, and
    // 1/10001 is 0.0099...%, which cuts to 0.
    const Case cases[] = {
        {0, 3, u".", u"Encoding: 0/3 = 0%"},
        {1, 3, u".", u"Encoding: 1/3 = 33.33%"},
        {2, 3, u".", u"Encoding: 2/3 = 66.66%"},
        {3, 3, u".", u"Encoding: 3/3 = 100%"},
        {1, 7, u".", u"Encoding: 1/7 = 14.28%"},
        {1, 8, u".", u"Encoding: 1/8 = 12.5%"},
        {1, 8, u",", u"Encoding: 1/8 = 12,5%"},
        {2, 3, u",", u"Encoding: 2/3 = 66,66%"},
        {1, 200, u".", u"Encoding: 1/200 = 0.5%"},
        {1, 10000, u".", u"Encoding: 1/10000 = 0.01%"},
        {1, 10001, u".", u"Encoding: 1/10001 = 0%"},
        // 10000 x consumed does not overflow 32 bits' worth of characters.
        {3000000000u, 4000000000u, u".", u"Encoding: 3000000000/4000000000 = 75%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressCaption(c.consumed, c.length, c.separator), c.caption);
    }
}

}  // namespace
}  // namespace zarventa
