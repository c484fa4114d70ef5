#pragma once

// What an operation that can fail gives back: its value, or why there is none. The
// reason is, unless a caller must know more than why, words for the user, starting in
// lower case without a full stop, UTF-8 ("the file cannot be read: ..."). The value and
// the reason are plain members, so a result is built as `{value, {}}` or with Failed
// and read as an optional (`*result.value`, `result.value->`).

#include <optional>
#include <string>
#include <utility>

namespace zarventa {

template <typename T, typename E = std::string>
struct Result {
    std::optional<T> value;
    E error{};  // when there is no value

    static Result Failed(E why) { return {std::nullopt, std::move(why)}; }
    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
};

// The value of an operation that gives nothing back but can fail.
struct Done {};

}  // namespace zarventa
