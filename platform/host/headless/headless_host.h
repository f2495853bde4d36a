// The test host: no window and no audio, a virtual clock that starts at 0, and a script that
// stands in for the player. The program runs until it is idle (it waits for an event with nothing
// queued); then the next script line is read and run. Lines are read as they arrive, so a pipe
// may feed the script slowly; the wait for them blocks on the script and a wake pipe, never spins.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/headless/script.h"
#include "platform/host/host.h"

class HeadlessHost : public Host {
public:
    // Reads the script from fd (closed at the end when owned: standard input is not).
    HeadlessHost(int scriptFd, bool ownsFd);
    // A script given whole, for tests.
    static std::unique_ptr<HeadlessHost> FromText(const std::string& script);
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    uint64_t Now() override { return now; }
    bool WaitEvent(uint64_t deadline, HostEvent& event) override;
    void Pause(uint32_t ms) override { now += ms; }
    void ShowScreen(const ScreenFrame& frame) override;
    void PlayWave(const uint8_t* data, size_t size) override;
    void BringToFront() override { ++raises; }
    void PostRaise() override;

    // A bad line or a shot that could not be written stopped the run (exit code 2).
    bool ScriptFailed() const { return failed; }
    // The picture last shown (black before the first frame), 176 x 220, made from the frame when
    // it is asked for.
    const std::vector<uint32_t>& Screen();
    int FramesShown() const { return framesShown; }
    int WavesPlayed() const { return wavesPlayed; }
    int BringToFrontCalls() const { return raises; }
    // How often the program was idle, that is, asked for an event with nothing queued.
    int IdleCount() const { return idles; }

private:
    enum class Read { Line, End, Raise, TooLong, Failed };

    Read ReadLine(std::string& line);
    bool TakeWake();
    void Start(const ScriptCommand& command);
    void Fail(const std::string& message);

    int fd;
    bool ownsFd;
    bool inputEnded = false;
    std::string buffered;
    size_t lineStart = 0;  // where the next line starts in `buffered`
    size_t scanned = 0;    // `buffered` holds no newline from lineStart up to here
    int readError = 0;     // why reading the script failed, when it did
    int lineNumber = 0;
    int wakePipe[2] = {-1, -1};

    uint64_t now = 0;
    std::deque<HostEvent> pending;
    int pressesLeft = 0;
    UINT pressKey = 0;
    bool waiting = false;
    uint64_t waitUntil = 0;
    std::deque<HostEvent> afterWait;  // a held tap's release, handed out once its wait is over
    bool ending = false;
    int closesSent = 0;
    bool failed = false;

    // What shows: the frame as the display handed it over, and the picture made from it at the
    // last `shot` or Screen() (stale until then).
    ScreenFrame shown;
    std::vector<uint32_t> screen;
    bool screenStale = false;
    int framesShown = 0;
    int wavesPlayed = 0;
    int raises = 0;
    int idles = 0;
};
