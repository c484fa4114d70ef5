/*
 * Keeps a fixed table of slots, each holding a folder descriptor and the name of a part file. A
 * handler for SIGINT, SIGTERM and SIGHUP unlinks every held name, then ends the program through
 * the signal's default action. RememberPartFile installs the handlers on its first call and claims
 * a free slot with a compare-exchange; ForgetPartFile frees the slot again.
 */
#include "files/part_file_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

namespace zarventa {
namespace {

enum SlotState : int { kFree = 0, kFilling = 1, kHeld = 2 };

struct PartSlot {
    std::atomic<int> state{kFree};
    int folder = -1;
    std::array<char, NAME_MAX + 1> name{};
};

// Saves run one or two at a time; more than this at once only lose the clean-up.
std::array<PartSlot, 16> partSlots;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Async-signal-safe: atomics, unlinkat, sigaction and raise only.
void RemovePartFilesAndEnd(int signal) {
    for (PartSlot& slot : partSlots) {
        if (slot.state.load() == kHeld) {
            ::unlinkat(slot.folder, slot.name.data(), 0);
        }
    }
    // The default action is restored and the signal raised again. The signal stays blocked while
    // the handler runs, so it takes effect once the handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void InstallHandlers() {
    for (const int signal : kEndingSignals) {
        struct sigaction now {};
        if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL ||
            (now.sa_flags & SA_SIGINFO) != 0) {
            continue;  // ignored or handled by the program: not ours to change
        }
        struct sigaction handler {};
        handler.sa_handler = RemovePartFilesAndEnd;
        ::sigemptyset(&handler.sa_mask);
        // Every ending signal is blocked while the handler runs, so a second one cannot interrupt
        // the unlinking.
        for (const int other : kEndingSignals) {
            ::sigaddset(&handler.sa_mask, other);
        }
        ::sigaction(signal, &handler, nullptr);
    }
}

}  // namespace

int RememberPartFile(int folderFd, const char* name) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    const std::size_t length = std::strlen(name);
    // A longer name would not fit the slot's buffer with its terminator, so it is not remembered.
    if (length > NAME_MAX) {
        return -1;
    }
    for (std::size_t i = 0; i < partSlots.size(); ++i) {
        PartSlot& slot = partSlots[i];
        int expected = kFree;
        if (slot.state.compare_exchange_strong(expected, kFilling)) {
            slot.folder = folderFd;
            std::memcpy(slot.name.data(), name, length + 1);
            // The slot is marked kHeld only after the name is copied, so the handler, which looks
            // only at kHeld slots, never reads a half-copied name.
            slot.state.store(kHeld);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ForgetPartFile(int slot) {
    // The -1 returned when the table is full, or any other out-of-range index, is ignored.
    if (slot >= 0 && static_cast<std::size_t>(slot) < partSlots.size()) {
        partSlots[static_cast<std::size_t>(slot)].state.store(kFree);
    }
}

}  // namespace zarventa
