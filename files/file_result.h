#pragma once

// What every operation on a file gives back: its value, or why there is none in words
// for the user, starting in lower case without a full stop ("the file cannot be read:
// ..."), UTF-8. An operation whose caller must know more than why (which of two files
// failed, say) names a small error type that carries it beside the words.

#include <optional>
#include <string>
#include <utility>

namespace zarventa {

template <typename T, typename Error = std::string>
struct FileResult {
    std::optional<T> value;
    Error error;

    static FileResult Failed(Error why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
};

// For an operation that gives nothing back but can fail.
struct Done {};
using FileOutcome = FileResult<Done>;

inline FileOutcome Succeeded() {
    return {Done{}, {}};
}

inline FileOutcome Failure(std::string why) {
    return FileOutcome::Failed(std::move(why));
}

}  // namespace zarventa
