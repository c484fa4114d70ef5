#pragma once

#include <QCoreApplication>
#include <functional>

#include "platform/event_yield.h"

namespace zarventa::test_support {

// Due at every yield, so that a test knows exactly when events run. Before handing
// the waiting events to Qt it runs `beforeEvents` with the number of the yield
// (1 for the first), where a test posts the input it wants handled there.
class SteppedEventYield final : public EventYield {
  public:
    bool Due() override { return true; }
    void ProcessPending() override {
        ++processed;
        if (beforeEvents) {
            beforeEvents(processed);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    int processed = 0;
    std::function<void(int)> beforeEvents;
};

}  // namespace zarventa::test_support
