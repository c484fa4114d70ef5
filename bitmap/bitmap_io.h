#pragma once

// The one way in and out of a bitmap's file: every byte that the readers take and every
// byte that a pixel write puts goes through these two callbacks, whether the file is in
// memory, behind a descriptor or anything else. Each returns 0, or an errno value, or
// kFileEndedEarly when the file ends before the bytes asked for (IoErrorText says each in
// words).

#include <cstdint>
#include <functional>
#include <span>

#include "support/io_error_text.h"

namespace zarventa {

// Fills `into` with the file's bytes from `offset` on.
using FileBytesReader = std::function<int(std::uint64_t offset, std::span<std::uint8_t> into)>;
// Writes `bytes` into the file at `offset`.
using FileBytesWriter =
    std::function<int(std::uint64_t offset, std::span<const std::uint8_t> bytes)>;

// The bytes of a file held in memory, as a FileBytesReader; the bytes must outlive it.
FileBytesReader MemoryBytesReader(std::span<const std::uint8_t> file);

}  // namespace zarventa
