#pragma once

// What every operation on a file gives back: its value, or why there is none in words
// for the user, starting in lower case without a full stop ("the file cannot be read:
// ..."), UTF-8. An operation whose caller must know more than why (which of two files
// failed, say) names a small error type that carries it beside the words.

#include <string>
#include <utility>

#include "support/result.h"

namespace zarventa {

template <typename T, typename Error = std::string>
using FileResult = Result<T, Error>;

// For an operation that gives nothing back but can fail.
using FileOutcome = FileResult<Done>;

inline FileOutcome Succeeded() {
    return {Done{}, {}};
}

inline FileOutcome Failure(std::string why) {
    return FileOutcome::Failed(std::move(why));
}

}  // namespace zarventa
