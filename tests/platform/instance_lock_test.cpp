// One copy per home folder: the lock, the socket a later copy asks through, what the first copy
// answers, a folder left by a killed copy, and the answer FindWindowW gives for the other copy.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core_test_fixture.h"
#include "support/quiet_host.h"

namespace {

// A host that only counts the raise requests it is handed (from the listener's thread).
class RaiseCounter : public QuietHost {
public:
    void PostRaise() override { ++raises; }
    // Atomic because the listener's thread adds to it while WaitFor reads it from the test's
    // thread.
    std::atomic<int> raises{0};
};

// Polls instead of blocking: up to 200 sleeps of 5 ms, so about a second passes before it gives
// up, and it returns as soon as the count is reached. More than wanted also passes, so a test that
// needs an exact count has to compare it itself.
bool WaitFor(const std::atomic<int>& value, int wanted) {
    for (int i = 0; i < 200 && value.load() < wanted; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return value.load() >= wanted;
}

// Sends raw bytes to the socket as a client that does not speak the protocol would.
void SendRaw(const std::string& socketPath, const std::string& bytes) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // snprintf cuts a path that does not fit sun_path, and connect would then try another name, so
    // this helper suits only short home paths.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    (void)!write(fd, bytes.data(), bytes.size());
    // Closing just the writing half gives the reader its end of input while the reply can still
    // come back. With empty bytes this end is all the other side gets.
    shutdown(fd, SHUT_WR);  // all it has to say
    // The read returns once the first copy answers or hangs up, so requests sent in a loop follow
    // one another.
    char reply[8];
    (void)!read(fd, reply, sizeof reply);  // the first copy hangs up
    close(fd);
}

TEST(InstanceLockTest, TheSecondCopyFindsTheFirstAndAsksItToComeForward) {
    TempFolder home;
    // Declared before the lock and so destroyed after it: the listener calls into this host from
    // its own thread.
    RaiseCounter host;
    InstanceLock first(home.Path());
    ASSERT_TRUE(first.Acquire());
    EXPECT_FALSE(first.AnotherCopyRuns());
    ASSERT_TRUE(first.StartListening(host));

    InstanceLock second(home.Path());
    // Both copies live in one process here, so the lock has to conflict between two objects of the
    // same process. A classic fcntl record lock, which belongs to the process, would not.
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.AnotherCopyRuns());
    EXPECT_TRUE(second.AskOtherCopyToRaise());
    EXPECT_TRUE(WaitFor(host.raises, 1));

    struct stat info = {};
    ASSERT_EQ(stat(first.SocketPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the owner may connect";
}

TEST(InstanceLockTest, AnythingButTheOneRequestIsIgnored) {
    TempFolder home;
    RaiseCounter host;
    InstanceLock first(home.Path());
    ASSERT_TRUE(first.Acquire());
    ASSERT_TRUE(first.StartListening(host));
    // Another word, no line end, the word twice, the wrong case, and nothing at all.
    for (const char* bytes : {"hello\n", "raise", "raise\nraise\n", "RAISE\n", ""}) {
        SendRaw(first.SocketPath(), bytes);
    }
    // A proper request after the bad ones shows that the listener outlived them.
    InstanceLock second(home.Path());
    second.Acquire();
    EXPECT_TRUE(second.AskOtherCopyToRaise());
    EXPECT_TRUE(WaitFor(host.raises, 1));
    // WaitFor stops at the first raise, so a wrongly counted one gets a moment to arrive before
    // the exact comparison.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(host.raises.load(), 1);
}

TEST(InstanceLockTest, AKilledCopyBlocksNothing) {
    TempFolder home;
    // Only the death of a real process drops its lock without running destructors. The child never
    // gets past the kill, so it does not run the rest of the test a second time.
    pid_t child = fork();
    if (child == 0) {
        RaiseCounter host;
        InstanceLock held(home.Path());
        held.Acquire();
        held.StartListening(host);
        kill(getpid(), SIGKILL);  // no clean-up at all: the socket file stays behind
    }
    int status = 0;
    // Until the child is dead it may still hold the lock, so the next Acquire has to come after
    // this wait.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The child's own results go unchecked; the file left behind shows that it got as far as
    // making its socket.
    EXPECT_TRUE(TempFolder::Exists(home.File("colvanta.sock")));

    RaiseCounter host;
    InstanceLock next(home.Path());
    EXPECT_TRUE(next.Acquire());
    EXPECT_TRUE(next.StartListening(host)) << "the stale socket is replaced";
    InstanceLock later(home.Path());
    EXPECT_FALSE(later.Acquire());
    EXPECT_TRUE(later.AskOtherCopyToRaise());
    EXPECT_TRUE(WaitFor(host.raises, 1));
}

TEST(InstanceLockTest, ALockReleasedAtTheEndLetsTheNextCopyRun) {
    TempFolder home;
    {
        RaiseCounter host;
        InstanceLock first(home.Path());
        ASSERT_TRUE(first.Acquire());
        first.StartListening(host);
    }
    EXPECT_FALSE(TempFolder::Exists(home.File("colvanta.sock")));
    InstanceLock next(home.Path());
    EXPECT_TRUE(next.Acquire());
}

TEST(InstanceLockTest, AHomePathTooLongForASocketAddressStillWorks) {
    TempFolder base;
    std::string home = base.Path();
    // Each round adds 26 characters and makes one level, since mkdir creates only the last folder
    // of a path. A base of 20 characters takes five rounds to reach 150, well past the 108 bytes
    // Linux has for a socket address.
    while (home.size() < 150) {
        home += "/a-rather-long-folder-name";
        ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    }
    RaiseCounter host;
    InstanceLock first(home);
    ASSERT_TRUE(first.Acquire());
    ASSERT_TRUE(first.StartListening(host));
    InstanceLock second(home);
    second.Acquire();
    EXPECT_TRUE(second.AskOtherCopyToRaise());
    EXPECT_TRUE(WaitFor(host.raises, 1));
}

// Something at the lock's name that cannot be locked (as whoever may write the folder leaves it)
// must not let two copies play on one home: the folder's own socket guards it instead, and a
// later copy still reaches the first through it.
TEST(InstanceLockTest, ALockThatCannotBeUsedStillKeepsOneCopy) {
    struct Blocker {
        const char* what;
        // Returns void because ASSERT_EQ needs that; a failure in it leaves the lambda, not the
        // test.
        void (*make)(const std::string& path);
    };
    const Blocker blockers[] = {
        {"a folder", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a link", [](const std::string& path) { ASSERT_EQ(symlink("/dev/null", path.c_str()), 0); }},
    };
    for (const Blocker& blocker : blockers) {
        TempFolder home;
        blocker.make(home.File("colvanta.lock"));
        RaiseCounter host;
        {
            InstanceLock first(home.Path());
            ASSERT_TRUE(first.Acquire()) << blocker.what;
            // Acquire succeeds even so: the error tells that the lock file was of no use, and the
            // socket stands in for it.
            EXPECT_NE(first.OpenError(), 0) << blocker.what;
            EXPECT_TRUE(first.GuardedBySocket()) << blocker.what;
            ASSERT_TRUE(first.StartListening(host)) << blocker.what;
            InstanceLock second(home.Path());
            EXPECT_FALSE(second.Acquire()) << blocker.what;
            EXPECT_TRUE(second.AnotherCopyRuns()) << blocker.what;
            EXPECT_TRUE(second.AskOtherCopyToRaise()) << blocker.what;
            EXPECT_TRUE(WaitFor(host.raises, 1)) << blocker.what;
        }
        // The blocker is still in place, so this copy also has to fall back on the socket, which
        // works only if the first one gave it up.
        InstanceLock next(home.Path());
        EXPECT_TRUE(next.Acquire()) << blocker.what << ": the guard goes with the copy that held it";
        EXPECT_TRUE(next.GuardedBySocket()) << blocker.what;
    }
}

TEST(InstanceLockTest, NoOneToAskIsAFailureNotAHang) {
    TempFolder home;
    InstanceLock alone(home.Path());
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(alone.AskOtherCopyToRaise());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(InstanceLockTest, FindWindowAnswersForTheOtherCopy) {
    TempFolder home;
    RaiseCounter firstHost;
    InstanceLock first(home.Path());
    ASSERT_TRUE(first.Acquire());
    ASSERT_TRUE(first.StartListening(firstHost));

    InstanceLock second(home.Path());
    second.Acquire();
    CoreFixture core({.instance = &second});
    // This platform has made no such window; the answer is a fixed handle that stands for the copy
    // holding the lock.
    HWND running = FindWindowW(u"Colvanta.MainWindow", u"Colvanta");
    ASSERT_EQ(running, reinterpret_cast<HWND>(WindowManager::REMOTE_WINDOW));
    // The handle must still be recognised with its lowest bit set, and the raise has to arrive at
    // the first copy's host.
    EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(running) | 1)));
    EXPECT_TRUE(WaitFor(firstHost.raises, 1));
}

TEST(InstanceLockTest, TheCopyThatHoldsTheLockFindsOnlyItsOwnWindows) {
    TempFolder home;
    InstanceLock only(home.Path());
    ASSERT_TRUE(only.Acquire());
    // The same search as in the test above, but this instance holds the lock, so there is no other
    // copy to stand for.
    CoreFixture core({.instance = &only});
    EXPECT_EQ(FindWindowW(u"Colvanta.MainWindow", u"Colvanta"), nullptr);
}

}  // namespace
