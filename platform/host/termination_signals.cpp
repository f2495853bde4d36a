/*
 * Carries SIGTERM and SIGINT out of signal context to an ordinary thread through one process-wide
 * pipe. Watch does nothing until Install has made that pipe. Signal and stop bytes share it, so
 * they are handled in the order written.
 */
#include "platform/host/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

// The pipe the handlers write to: a signal handler can reach nothing but a static.
int signalPipe[2] = {-1, -1};

constexpr char SIGNALLED = 's';
constexpr char STOP = 'q';

void OnSignal(int /*number*/) {
    // The interrupted code may be about to read errno, which a failing write would change.
    int saved = errno;
    char byte = SIGNALLED;
    (void)!write(signalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

bool TerminationSignals::Install() {
    // A repeated Install reuses the pipe.
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC) != 0) {
        return false;
    }
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

void TerminationSignals::Watch(std::function<void()> onSignal) {
    if (signalPipe[0] < 0 || watcher.joinable()) {
        return;
    }
    watcher = std::thread([onSignal = std::move(onSignal)] {
        char byte = 0;
        for (;;) {
            ssize_t got = read(signalPipe[0], &byte, 1);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got != 1 || byte == STOP) {
                return;
            }
            onSignal();
        }
    });
}

// Not to be called from onSignal: the watcher thread cannot join itself.
void TerminationSignals::StopWatching() {
    if (watcher.joinable()) {
        // Wakes the blocked read; signals queued earlier still reach onSignal before the join
        // returns.
        char byte = STOP;
        (void)!write(signalPipe[1], &byte, 1);
        watcher.join();
    }
}

void TerminationSignals::Uninstall() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

TerminationSignals::~TerminationSignals() {
    StopWatching();
    Uninstall();
}
