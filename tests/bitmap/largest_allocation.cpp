/*
 * Records the largest single request made through the program's global operator new while a
 * LargestAllocation is alive. Every new form funnels into Allocate, which raises a shared maximum
 * and then calls malloc, and every delete form calls free. The constructor clears the maximum and
 * switches tracking on, and the destructor switches it off. Because the state is global,
 * constructing a second instance resets the maximum that the first would report.
 */
#include "tests/bitmap/largest_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace zarventa::test_support {
namespace {

std::atomic<bool> tracking{false};
std::atomic<std::size_t> largest{0};

void* Allocate(std::size_t size) {
    if (tracking.load(std::memory_order_relaxed)) {
        std::size_t seen = largest.load(std::memory_order_relaxed);
        // On failure, compare_exchange_weak reloads seen, so the loop retries only while size
        // still beats the newest maximum. For example, with size 300 and another thread storing
        // 500 first, the exchange fails, seen becomes 500, and the loop stops.
        while (size > seen && !largest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which operator new would report as bad_alloc, so a zero-byte
    // request asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

LargestAllocation::LargestAllocation() {
    // Cleared before tracking starts, so an earlier instance's maximum is not reported.
    largest = 0;
    tracking = true;
}

LargestAllocation::~LargestAllocation() {
    tracking = false;
}

std::size_t LargestAllocation::Bytes() const {
    return largest.load();
}

}  // namespace zarventa::test_support

// Every form of the plain and array operators, so that each allocation and its release
// meet in malloc and free (also under AddressSanitizer).
void* operator new(std::size_t size) {
    if (void* memory = zarventa::test_support::Allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return zarventa::test_support::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return zarventa::test_support::Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
