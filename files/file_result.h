#pragma once

// What every operation on a file gives back: its value, or why there is none in words
// for the user, starting in lower case without a full stop ("the file cannot be read:
// ..."), UTF-8.

#include <optional>
#include <string>
#include <utility>

namespace zarventa {

template <typename T>
struct FileResult {
    std::optional<T> value;
    std::string error;

    static FileResult Failed(std::string why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
};

// For an operation that gives nothing back but can fail.
struct Done {};
using FileOutcome = FileResult<Done>;

inline FileOutcome Succeeded() {
    return {Done{}, {}};
}

}  // namespace zarventa
