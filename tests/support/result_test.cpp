/*
 * Checks Result: a value with an empty error reports ok and converts to true, Failed leaves the
 * value empty and keeps the error, and a second template argument such as WhichFile replaces the
 * string error.
 */
#include "support/result.h"

#include <gtest/gtest.h>

#include <string>

namespace zarventa {
namespace {

struct WhichFile {
    int file = 0;
    std::string why;
};

TEST(Result, HoldsItsValueOrWhyThereIsNone) {
    const Result<int> found{7, {}};
    EXPECT_TRUE(found.ok());
    EXPECT_TRUE(found);
    EXPECT_EQ(*found.value, 7);
    EXPECT_TRUE(found.error.empty());

    const Result<int> refused = Result<int>::Failed("the file is empty");
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.value, std::nullopt);
    EXPECT_EQ(refused.error, "the file is empty");
}

TEST(Result, CarriesAnErrorTypeOfItsOwn) {
    const auto refused = Result<Done, WhichFile>::Failed({2, "the disk is full"});
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error.file, 2);
    EXPECT_EQ(refused.error.why, "the disk is full");
    // A value of Done with an empty WhichFile counts as ok, so Done serves as the value when there
    // is nothing to return.
    EXPECT_TRUE((Result<Done, WhichFile>{Done{}, {}}).ok());
}

}  // namespace
}  // namespace zarventa
