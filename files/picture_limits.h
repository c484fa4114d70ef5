#pragma once

// Bounds on what reading a picture may cost, checked on the file's bytes before any
// reader sees them, so that the work never grows with what a hostile file only claims:
// a picture whose header declares more than kLargestPicturePixels is refused, and a
// PNG's text and colour profile chunks beyond their allowance are left out of what the
// reader gets (a small file can claim gigabytes of compressed text).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bitmap/bitmap_layout.h"
#include "files/file_result.h"

namespace zarventa {

// The most pixels of a PNG, JPEG or PBM/PGM/PPM picture, or of a run-length compressed
// bitmap, by the size its header gives. (An uncompressed bitmap's file is as large as
// its pixels: what reading it costs grows with the file, not with a claim.)
inline constexpr std::int64_t kLargestPicturePixels = 50'000'000;

// At most this many bytes of text (after decompression) across a PNG's tEXt, zTXt and
// iTXt chunks, in at most kMostPngTextChunks chunks; and one colour profile (iCCP) of
// at most kLargestPngProfileBytes once decompressed. Chunks beyond are left out.
inline constexpr std::size_t kMostPngTextBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMostPngTextChunks = 256;
inline constexpr std::size_t kLargestPngProfileBytes = std::size_t{4} << 20;

// The bytes that a reader of the other formats may be given: `bytes` itself, or a copy
// in `trimmed` without the chunks beyond their allowance; or why the picture is refused.
FileResult<std::span<const std::uint8_t>> BoundedPictureBytes(std::span<const std::uint8_t> bytes,
                                                              std::vector<std::uint8_t>& trimmed);

// Why a bitmap of this layout is refused before its pixels are read, or nothing.
std::string BitmapLayoutRefusal(const BitmapLayout& layout);

// Why a file starting with `start` (a stream's first bytes, the rest still to come) is
// refused already, or nothing when it may still be a picture that can be opened.
std::string RefusalOfStart(std::span<const std::uint8_t> start);

// "the picture is too large: W × H pixels, more than the 50,000,000 that Zarventa opens"
std::string TooManyPixelsText(std::int64_t width, std::int64_t height);

}  // namespace zarventa
