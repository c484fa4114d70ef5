#pragma once

#include <QElapsedTimer>
#include <chrono>

#include "platform/event_yield.h"

namespace zarventa {

// Handing the events over costs far more than one symbol of a command, so they are
// handed over at most once per interval; in between, Due() says no at once. Even
// reading the clock costs more than a symbol's work, so Due() reads it only at every
// kCallsPerClockRead-th call: a few microseconds of commands' work.
class ThrottledEventYield final : public EventYield {
  public:
    static constexpr std::chrono::milliseconds kDefaultInterval{8};
    static constexpr int kCallsPerClockRead = 32;

    explicit ThrottledEventYield(std::chrono::milliseconds interval = kDefaultInterval);

    bool Due() override;
    void ProcessPending() override;

  private:
    std::chrono::milliseconds interval_;
    QElapsedTimer sinceProcessed_;
    int callsUntilClockRead_ = 0;
};

}  // namespace zarventa
