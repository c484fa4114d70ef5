#include "codec/huge_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zarventa {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

}  // namespace

void AdviseHugePages(void* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only the whole huge pages inside the buffer can be used.
    if (bytes < kHugePage) {
        return;
    }
    // The whole huge pages inside, found by offsets from the start, so that the pointer
    // given on is the buffer's own.
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t skip = (kHugePage - first % kHugePage) % kHugePage;
    if (bytes <= skip) {
        return;
    }
    const std::size_t length = (bytes - skip) / kHugePage * kHugePage;
    if (length > 0) {
        // A failure leaves the pages as they are, which is what they would be anyway.
        static_cast<void>(madvise(static_cast<std::uint8_t*>(start) + skip, length, MADV_HUGEPAGE));
    }
#else
    static_cast<void>(start);
    static_cast<void>(bytes);
#endif
}

HugePageBytes::HugePageBytes(std::size_t size) {
    // Room to move the start to the next huge page; the room before it is never touched,
    // so it takes no memory.
    const std::size_t room = size >= kHugePage ? kHugePage : 0;
    storage_.reset(new std::uint8_t[size + room]);
    const auto first = reinterpret_cast<std::uintptr_t>(storage_.get());
    const std::uintptr_t aligned = room == 0 ? first : (first + kHugePage - 1) & ~(kHugePage - 1);
    start_ = storage_.get() + (aligned - first);
    AdviseHugePages(start_, size);
}

}  // namespace zarventa
