#pragma once

// The width and height that a PBM, PGM or PPM file's header gives, read without Qt.

#include <cstdint>
#include <optional>
#include <span>

namespace zarventa {

struct PnmDimensions {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Nothing when the bytes do not start with a header "P1" to "P6", whitespace and
// comments, then the two numbers.
std::optional<PnmDimensions> PnmSize(std::span<const std::uint8_t> bytes);

}  // namespace zarventa
