#pragma once

#include <QElapsedTimer>
#include <chrono>

#include "platform/event_yield.h"

namespace zarventa {

// Handing the events over costs far more than one symbol of a command, so they are
// handed over at most once per interval; in between, Due() says no at once.
class ThrottledEventYield final : public EventYield {
  public:
    static constexpr std::chrono::milliseconds kDefaultInterval{8};

    explicit ThrottledEventYield(std::chrono::milliseconds interval = kDefaultInterval);

    bool Due() override;
    void ProcessPending() override;

  private:
    std::chrono::milliseconds interval_;
    QElapsedTimer sinceProcessed_;
};

}  // namespace zarventa
