/*
 * Reads the width and height from the header of a PBM, PGM or PPM file without touching its
 * pixels. PnmSize requires 'P', then a digit from 1 to 6, then a whitespace byte, and takes two
 * numbers through NextNumber, which skips whitespace and '#' comments before each one. A missing
 * number gives nothing.
 */
#include "files/pnm_size.h"

namespace zarventa {
namespace {

constexpr std::int64_t kLargestNumber = std::int64_t{1} << 40;  // far beyond any picture

bool IsSpace(std::uint8_t byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' ||
           byte == '\f';
}

// Skips whitespace and comments (from '#' to the end of the line), then reads a number.
std::optional<std::int64_t> NextNumber(std::span<const std::uint8_t> bytes, std::size_t& at) {
    while (at < bytes.size() && (IsSpace(bytes[at]) || bytes[at] == '#')) {
        if (bytes[at] == '#') {
            // A comment ends at the line break, which the outer loop then skips as whitespace.
            while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') {
                ++at;
            }
        } else {
            ++at;
        }
    }
    std::int64_t number = 0;
    const std::size_t first = at;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
        number = number * 10 + (bytes[at] - '0');
        // Clamping after each digit keeps number times 10 plus 9 far below the int64 limit, so a
        // run such as "99999999999999999999" stops at 2 to the 40th instead of overflowing.
        if (number > kLargestNumber) {
            number = kLargestNumber;
        }
        ++at;
    }
    // No digit at all, such as a letter or the end of the bytes, means there is no number.
    if (at == first) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::optional<PnmDimensions> PnmSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 3 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6' ||
        !IsSpace(bytes[2])) {
        return std::nullopt;
    }
    std::size_t at = 2;
    const auto width = NextNumber(bytes, at);
    if (!width) {
        return std::nullopt;
    }
    const auto height = NextNumber(bytes, at);
    if (!height) {
        return std::nullopt;
    }
    return PnmDimensions{*width, *height};
}

}  // namespace zarventa
