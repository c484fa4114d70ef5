/*
 * Checks that IoErrorText gives its own wording for kFileEndedEarly and, for ordinary errno
 * values, exactly the text strerror returns for them.
 */
#include "support/io_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace zarventa {
namespace {

TEST(IoErrorText, SaysThatAFileEndingEarlyChangedAndTheSystemsWordsForAnErrno) {
    EXPECT_EQ(IoErrorText(kFileEndedEarly), "it changed while it was read");
    for (const int error : {ENOENT, EACCES, EIO, ENOSPC}) {
        // Streaming the errno into the failure message shows which value failed.
        EXPECT_EQ(IoErrorText(error), std::string(std::strerror(error))) << error;
    }
}

}  // namespace
}  // namespace zarventa
