#include "platform/throttled_event_yield.h"

#include <QCoreApplication>

namespace zarventa {

ThrottledEventYield::ThrottledEventYield(std::chrono::milliseconds interval)
    : interval_(interval) {}

bool ThrottledEventYield::Due() {
    return !sinceProcessed_.isValid() || sinceProcessed_.elapsed() >= interval_.count();
}

void ThrottledEventYield::ProcessPending() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Counted from the end, so that slow handling of events still leaves the command
    // a whole interval of its own.
    sinceProcessed_.start();
}

}  // namespace zarventa
