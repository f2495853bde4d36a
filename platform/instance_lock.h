// One running copy per home folder. The first copy holds an flock on colvanta.lock (the kernel
// drops it when the process ends, however it ends, so a killed copy never blocks a start) and
// listens on colvanta.sock; a later copy finds the lock taken, connects, asks the first to come
// forward and leaves. The first answers only that request, and only from the same user.
#pragma once

#include <string>
#include <thread>

class Host;

class InstanceLock {
public:
    explicit InstanceLock(const std::string& homeFolder);
    // Stops listening, removes the socket and lets the lock go.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries to take the lock; true when this copy is the one that runs. A lock file that cannot be
    // opened (a read-only folder, a folder at its name) is replaced by a socket of the folder's
    // own (GuardedBySocket()), and OpenError() says why, for a warning.
    bool Acquire();
    int OpenError() const { return openError; }
    bool Held() const { return lockFd >= 0 || GuardedBySocket(); }
    bool GuardedBySocket() const { return !guardName.empty() && (guardFd >= 0 || listenFd >= 0); }
    // Acquire found the lock taken by another copy.
    bool AnotherCopyRuns() const { return anotherRuns; }

    // The copy that holds the lock: accepts requests on the socket, calling host.PostRaise() for each.
    bool StartListening(Host& host);
    void StopListening();
    // A later copy: asks the running one to come forward; true when it confirmed.
    bool AskOtherCopyToRaise();
    // A later copy asked and got no confirmation (the holder is stuck, or another user's).
    bool OtherCopySilent() const { return askedUnanswered; }

    std::string LockPath() const { return home + "/colvanta.lock"; }
    std::string SocketPath() const { return home + "/colvanta.sock"; }

private:
    void Listen(Host* host);
    bool AcquireBySocket();
    int OpenSocket(bool bindIt);

    std::string home;
    int lockFd = -1;
    std::string guardName;  // the abstract socket's name, when the lock file could not be used
    int guardFd = -1;       // that socket, bound, until it is listened on
    bool anotherRuns = false;
    bool askedUnanswered = false;
    int openError = 0;
    int listenFd = -1;
    int stopPipe[2] = {-1, -1};
    std::thread listener;
};
