#pragma once

// The largest single allocation through operator new while an instance lives. Linking
// allocation_tracker.cpp into a test program replaces the program's global operator
// new and delete; keep it out of programs that do not need it.

#include <cstddef>

namespace zarventa::test_support {

class LargestAllocation {
  public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t Bytes() const;
};

}  // namespace zarventa::test_support
