#include "platform/instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>

#include "platform/host/host.h"

namespace {

// The whole conversation: one request, one confirmation.
constexpr char REQUEST[] = "raise\n";
constexpr char CONFIRMATION[] = "ok\n";
constexpr int REPLY_TIMEOUT_MS = 2000;
constexpr int CONNECT_ATTEMPTS = 40;  // the first copy may still be setting up its socket
constexpr int CONNECT_PAUSE_MS = 50;

// Reads up to size bytes until a newline, waiting at most timeoutMs in all.
size_t ReadLine(int fd, char* buffer, size_t size, int timeoutMs) {
    size_t got = 0;
    // The deadline is fixed once, so a peer sending single bytes cannot stretch the wait: 1500 ms
    // into a 2000 ms limit, the next poll gets at most 500.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got < size) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd waitFor = {fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&waitFor, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        ssize_t n = read(fd, buffer + got, size - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
        // Bytes that arrived behind the newline stay counted, so a caller comparing the exact
        // length refuses "raise\nx" (7 bytes, not 6).
        if (std::memchr(buffer, '\n', got) != nullptr) {
            break;
        }
    }
    return got;
}

// The kernel supplies the peer's credentials, so the peer cannot claim another uid; a failed query
// counts as a different user.
bool SameUser(int fd) {
    ucred peer = {};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == geteuid();
}

// MSG_NOSIGNAL turns a peer that has already hung up into an ignored error, where SIGPIPE would by
// default end the process.
void SendAll(int fd, const char* text) {
    (void)!send(fd, text, std::strlen(text), MSG_NOSIGNAL);
}

}  // namespace

InstanceLock::InstanceLock(const std::string& homeFolder) : home(homeFolder) {}

InstanceLock::~InstanceLock() {
    StopListening();
    if (lockFd >= 0) {
        close(lockFd);
    }
    if (guardFd >= 0) {
        close(guardFd);
    }
}

bool InstanceLock::Acquire() {
    if (lockFd >= 0) {
        return true;
    }
    // Never through a link, never waiting on a FIFO planted at the name.
    int fd = open(LockPath().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat status = {};
    if (fd >= 0 && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(fd);
        fd = -1;
        errno = EINVAL;
    }
    if (fd < 0) {
        openError = errno;
        return AcquireBySocket();
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        anotherRuns = errno == EWOULDBLOCK;
        close(fd);
        return !anotherRuns;
    }
    lockFd = fd;
    return true;
}

// The guard when the lock file cannot be used: a socket in the abstract namespace named after the
// home folder's device and inode. Only one process can bind a name, and the kernel lets it go when
// that process ends however it ends, as it does an flock; the bound socket is also the one a
// later copy asks through.
bool InstanceLock::AcquireBySocket() {
    struct stat folder = {};
    if (stat(home.c_str(), &folder) != 0) {
        return true;  // no folder to name: nothing to coordinate
    }
    guardName =
        std::string(1, '\0') + "colvanta-home-" + std::to_string(folder.st_dev) + "-" + std::to_string(folder.st_ino);
    int fd = OpenSocket(true);
    if (fd >= 0) {
        guardFd = fd;
        return true;
    }
    anotherRuns = errno == EADDRINUSE;
    return !anotherRuns;
}

// A socket bound to (or connected to) colvanta.sock, or to the guard's abstract name. A home path too long for a socket
// address is reached through the folder's descriptor in /proc instead of being cut short.
int InstanceLock::OpenSocket(bool bindIt) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::string path = guardName.empty() ? SocketPath() : guardName;
    int folderFd = -1;
    if (guardName.empty() && path.size() >= sizeof address.sun_path) {
        folderFd = open(home.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        path = folderFd >= 0 ? "/proc/self/fd/" + std::to_string(folderFd) + "/colvanta.sock" : std::string();
    }
    bool done = false;
    if (!path.empty() && path.size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        // An abstract name is as long as it is, with no terminator.
        const auto length =
            static_cast<socklen_t>(guardName.empty() ? sizeof address : offsetof(sockaddr_un, sun_path) + path.size());
        if (bindIt && !guardName.empty()) {
            done = bind(fd, generic, length) == 0 && listen(fd, 4) == 0;
        } else if (bindIt) {
            unlink(path.c_str());  // a socket left by a copy that was killed; we hold the lock
            // Made owner-only from the start: nobody else can connect, whatever the folder allows.
            mode_t old = umask(0177);
            done = bind(fd, generic, sizeof address) == 0 && listen(fd, 4) == 0;
            umask(old);
        } else {
            done = connect(fd, generic, length) == 0;
        }
    }
    int why = errno;
    if (folderFd >= 0) {
        close(folderFd);
    }
    if (!done) {
        close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

bool InstanceLock::StartListening(Host& host) {
    if ((lockFd < 0 && guardFd < 0) || listenFd >= 0) {
        return false;
    }
    listenFd = guardFd >= 0 ? guardFd : OpenSocket(true);
    guardFd = -1;
    if (listenFd < 0) {
        return false;
    }
    if (pipe2(stopPipe, O_CLOEXEC) != 0) {
        close(listenFd);
        listenFd = -1;
        return false;
    }
    listener = std::thread(&InstanceLock::Listen, this, &host);
    return true;
}

void InstanceLock::StopListening() {
    if (listenFd < 0) {
        return;
    }
    (void)!write(stopPipe[1], "x", 1);
    listener.join();
    close(listenFd);
    close(stopPipe[0]);
    close(stopPipe[1]);
    listenFd = -1;
    stopPipe[0] = stopPipe[1] = -1;
    if (guardName.empty()) {
        unlink(SocketPath().c_str());
    }
}

void InstanceLock::Listen(Host* host) {
    for (;;) {
        pollfd waitFor[2] = {{listenFd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (poll(waitFor, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (waitFor[1].revents != 0) {
            return;
        }
        if ((waitFor[0].revents & POLLIN) == 0) {
            continue;
        }
        int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        char request[16] = {};
        if (SameUser(client) && ReadLine(client, request, sizeof request - 1, REPLY_TIMEOUT_MS) == sizeof REQUEST - 1 &&
            std::memcmp(request, REQUEST, sizeof REQUEST - 1) == 0) {
            // Runs on the listener thread, and before the confirmation, so "ok" means the raise
            // was already posted.
            host->PostRaise();
            SendAll(client, CONFIRMATION);
        }
        close(client);
    }
}

bool InstanceLock::AskOtherCopyToRaise() {
    int fd = -1;
    // Forty failed attempts with 50 ms pauses give up after about 2 seconds.
    for (int attempt = 0; attempt < CONNECT_ATTEMPTS && fd < 0; ++attempt) {
        fd = OpenSocket(false);
        if (fd < 0) {
            usleep(CONNECT_PAUSE_MS * 1000);
        }
    }
    if (fd < 0) {
        askedUnanswered = true;
        return false;
    }
    bool confirmed = false;
    if (SameUser(fd)) {
        SendAll(fd, REQUEST);
        char reply[8] = {};
        confirmed = ReadLine(fd, reply, sizeof reply - 1, REPLY_TIMEOUT_MS) == sizeof CONFIRMATION - 1 &&
                    std::memcmp(reply, CONFIRMATION, sizeof CONFIRMATION - 1) == 0;
    }
    close(fd);
    askedUnanswered = !confirmed;
    return confirmed;
}
