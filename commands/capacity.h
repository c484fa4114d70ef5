#pragma once

// How many message symbols a picture holds with a keyword: the count that Encode tests a
// message against before it writes anything, and what zarventa-cli capacity prints.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codec/pixel_access.h"

namespace zarventa {

struct SymbolCapacity {
    std::optional<std::uint64_t> symbols;
    std::u16string refusal;  // why the keyword gives no walk, when there is no count
};

// Refuses a keyword exactly as Encode refuses it: one without a step, and one whose walk
// leaves the picture before even an empty message and its terminator are hidden. A
// picture too small for the terminator holds 0 symbols.
SymbolCapacity MessageCapacity(std::u16string_view keyword, const PixelAccess& carrier);

}  // namespace zarventa
