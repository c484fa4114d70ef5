#include "platform/throttled_event_yield.h"

#include <QCoreApplication>

namespace zarventa {

ThrottledEventYield::ThrottledEventYield(std::chrono::milliseconds interval)
    : interval_(interval) {}

bool ThrottledEventYield::Due() {
    if (callsUntilClockRead_ > 0) {
        --callsUntilClockRead_;
        return false;
    }
    callsUntilClockRead_ = kCallsPerClockRead - 1;
    return !sinceProcessed_.isValid() || sinceProcessed_.elapsed() >= interval_.count();
}

void ThrottledEventYield::ProcessPending() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Counted from the end, so that slow handling of events still leaves the command
    // a whole interval of its own.
    sinceProcessed_.start();
    callsUntilClockRead_ = kCallsPerClockRead - 1;
}

}  // namespace zarventa
