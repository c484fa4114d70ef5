#pragma once

// A picture or a table of tens of megabytes is written right after it is allocated, and in
// pages of 4 KiB every page is a fault of its own when first written: on a virtual machine
// the faults of a 12-megapixel picture cost several times the writing. Huge pages (2 MiB)
// take one fault each.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zarventa {

// Asks the kernel to back the 2 MiB pieces of [start, start + bytes) with huge pages when
// they are first written. A hint only: nothing happens where the system has none, and the
// memory is used as before.
void AdviseHugePages(void* start, std::size_t bytes);

// Bytes left unset, for a table that is written right after: from 2 MiB on they start on a
// huge page and are advised as above.
class HugePageBytes {
  public:
    explicit HugePageBytes(std::size_t size);

    std::uint8_t* Data() const { return start_; }

  private:
    std::unique_ptr<std::uint8_t[]> storage_;
    std::uint8_t* start_ = nullptr;
};

}  // namespace zarventa
