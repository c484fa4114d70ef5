/*
 * Checks the surrogate tests at the edges of each range: 0xD800 to 0xDBFF is high only, 0xDC00 to
 * 0xDFFF is low only, and the units just outside either range are neither.
 */
#include "support/utf16.h"

#include <gtest/gtest.h>

namespace zarventa {
namespace {

TEST(Surrogates, EachHalfHasItsOwnRange) {
    struct Case {
        char16_t unit;
        bool high;
        bool low;
    };
    const Case cases[] = {
        {u'a', false, false},   {0xD7FF, false, false}, {0xD800, true, false},
        {0xDBFF, true, false},  {0xDC00, false, true},  {0xDFFF, false, true},
        {0xE000, false, false}, {0xFFFD, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsHighSurrogate(c.unit), c.high) << int{c.unit};
        EXPECT_EQ(IsLowSurrogate(c.unit), c.low) << int{c.unit};
    }
}

}  // namespace
}  // namespace zarventa
