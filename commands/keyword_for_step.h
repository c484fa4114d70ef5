#pragma once

// A keyword for a step: the keyword stride maps keywords to steps, and short keywords
// reach a great many steps, so a keyword for a step found by the search can be looked
// for among them.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zarventa {

inline constexpr std::size_t kLongestFoundKeyword = 8;

// The steps whose walk reads what the walk of `step` (0 to N - 1) reads up to and with
// `symbolsRead` symbols: the step itself, and N + step, whose walk goes the same way
// until it leaves the picture instead of wrapping.
std::vector<double> StepsReadingAlike(std::uint64_t step, std::uint64_t pixelCount,
                                      std::uint64_t symbolsRead);

// The shortest keyword of four to eight characters, letters and digits where they do and
// then any symbol but the line break, whose step is one of `steps`; nothing when none
// is found before `deadline`, or before `cancel` is set.
std::optional<std::u16string> FindKeywordForSteps(std::span<const double> steps,
                                                  std::chrono::steady_clock::time_point deadline,
                                                  const std::atomic<bool>* cancel = nullptr);

}  // namespace zarventa
