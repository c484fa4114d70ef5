#include "files/qt_warning_catcher.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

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
    : previous_(qInstallMessageHandler(CatchMessage)), caughtBefore_(gCaught.load()) {
#if !defined(__SANITIZE_ADDRESS__)
    // (A sanitizer's report of a fault in the reader must reach the terminal.)
    std::fflush(stderr);
    memoryError_ = ::memfd_create("zarventa-reader-errors", MFD_CLOEXEC);
    savedError_ = memoryError_ >= 0 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
    if (savedError_ < 0 || ::dup2(memoryError_, STDERR_FILENO) < 0) {
        // Without the memory file, standard error stays as it was.
        if (savedError_ >= 0) {
            ::close(savedError_);
            savedError_ = -1;
        }
    }
#endif
}

QtWarningCatcher::~QtWarningCatcher() {
    if (savedError_ >= 0) {
        std::fflush(stderr);
        ::dup2(savedError_, STDERR_FILENO);
        ::close(savedError_);
    }
    if (memoryError_ >= 0) {
        ::close(memoryError_);
    }
    qInstallMessageHandler(previous_);
}

bool QtWarningCatcher::Caught() const {
    return gCaught.load() != caughtBefore_;
}

}  // namespace zarventa
