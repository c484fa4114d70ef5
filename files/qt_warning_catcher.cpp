#include "files/qt_warning_catcher.h"

#include <atomic>

namespace zarventa {
namespace {

// How many warnings the catchers have caught; a count rather than a flag, so that
// catchers inside each other each see their own.
std::atomic<int> gCaught{0};

void CatchMessage(QtMsgType type, const QMessageLogContext& /*context*/,
                  const QString& /*message*/) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        gCaught.fetch_add(1);
    }
}

}  // namespace

QtWarningCatcher::QtWarningCatcher()
    : previous_(qInstallMessageHandler(CatchMessage)), caughtBefore_(gCaught.load()) {}

QtWarningCatcher::~QtWarningCatcher() {
    qInstallMessageHandler(previous_);
}

bool QtWarningCatcher::Caught() const {
    return gCaught.load() != caughtBefore_;
}

}  // namespace zarventa
