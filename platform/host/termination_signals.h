// SIGTERM and SIGINT (a desktop session ending, Ctrl+C) turned into a close of the program: the
// handlers only write a byte to a pipe; a watcher thread reads it and asks for the close.
#pragma once

#include <functional>
#include <thread>

class TerminationSignals {
public:
    TerminationSignals() = default;
    // Puts the default handlers back.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Installs the handlers; a signal that arrives before Watch is kept until then.
    bool Install();
    // Calls onSignal on the watcher thread for every signal, until StopWatching.
    void Watch(std::function<void()> onSignal);
    void StopWatching();
    // Puts the default handlers back: a signal then ends the process at once.
    void Uninstall();

private:
    std::thread watcher;
};
