// The headless host on its own: the script run at idle moments, the virtual clock of `wait` and
// Sleep, key presses one at a time, a slowly fed script, raise wake-ups, bad lines and shots.
#include "platform/host/headless/headless_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/image_codec.h"
#include "support/temp_folder.h"

namespace {

using Kind = HostEvent::Kind;
using namespace std::string_literals;

// Events until the close at the script's end (or a limit), as (kind, key or char).
std::vector<std::pair<Kind, int>> Drain(HeadlessHost& host, int limit = 50) {
    std::vector<std::pair<Kind, int>> events;
    HostEvent event;
    while (limit-- > 0 && host.WaitEvent(HOST_NO_DEADLINE, event)) {
        events.push_back({event.kind, event.kind == Kind::Char ? event.ch : static_cast<int>(event.key)});
        if (event.kind == Kind::Close) {
            break;
        }
    }
    return events;
}

TEST(HeadlessHostTest, TurnsLinesIntoEventsAndClosesAtTheEnd) {
    auto host = HeadlessHost::FromText("# opening\nkey LEFT 2\n\ntype hi\nfocus out\nfocus in\nkey 5");
    std::vector<std::pair<Kind, int>> expected = {
        {Kind::KeyDown, VK_LEFT}, {Kind::KeyUp, VK_LEFT}, {Kind::KeyDown, VK_LEFT}, {Kind::KeyUp, VK_LEFT},
        {Kind::Char, 'h'},        {Kind::Char, 'i'},      {Kind::FocusOut, 0},      {Kind::FocusIn, 0},
        {Kind::KeyDown, '5'},     {Kind::KeyUp, '5'},     {Kind::Close, 0}};
    EXPECT_EQ(Drain(*host), expected);
    EXPECT_FALSE(host->ScriptFailed());
}

TEST(HeadlessHostTest, EachPressWaitsForTheProgramToBeIdle) {
    auto host = HeadlessHost::FromText("key UP 3\n");
    HostEvent event;
    for (int press = 1; press <= 3; ++press) {
        ASSERT_TRUE(host->WaitEvent(HOST_NO_DEADLINE, event));
        EXPECT_EQ(event.kind, Kind::KeyDown);
        EXPECT_EQ(host->IdleCount(), press) << "a press starts only at an idle moment";
        ASSERT_TRUE(host->WaitEvent(HOST_NO_DEADLINE, event));
        EXPECT_EQ(event.kind, Kind::KeyUp);
        EXPECT_EQ(host->IdleCount(), press) << "its release was already queued";
    }
}

TEST(HeadlessHostTest, WaitStopsAtEveryDeadlineInsideIt) {
    auto host = HeadlessHost::FromText("wait 1000\nkey UP\n");
    HostEvent event;
    EXPECT_FALSE(host->WaitEvent(300, event));
    EXPECT_EQ(host->Now(), 300u);
    EXPECT_FALSE(host->WaitEvent(1000, event)) << "a deadline at the wait's end is inside it";
    EXPECT_EQ(host->Now(), 1000u);
    // The wait is used up: a later deadline leaves the clock where the wait ended.
    ASSERT_TRUE(host->WaitEvent(1500, event));
    EXPECT_EQ(event.kind, Kind::KeyDown);
    EXPECT_EQ(host->Now(), 1000u);
}

TEST(HeadlessHostTest, TapsAndDragsGiveThePointerItsPoints) {
    auto host = HeadlessHost::FromText("tap 3 4\ndrag 10 20 13 18\ndrag 7 7 7 7\n");
    std::vector<std::string> events;
    HostEvent event;
    while (host->WaitEvent(HOST_NO_DEADLINE, event) && event.kind != Kind::Close) {
        const char* name = event.kind == Kind::PointerDown ? "down" : event.kind == Kind::PointerMove ? "move" : "up";
        events.push_back(std::string(name) + " " + std::to_string(event.x) + "," + std::to_string(event.y));
    }
    // A move at every pixel along the longer side; a drag that goes nowhere has none.
    std::vector<std::string> expected = {"down 3,4",   "up 3,4",   "down 10,20", "move 11,20", "move 12,19",
                                         "move 13,18", "up 13,18", "down 7,7",   "up 7,7"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(host->Now(), 0u) << "taps and drags take no time";
}

TEST(HeadlessHostTest, AHeldTapLetsGoWhenItsTimeIsUpWithTimersDueOnTheWay) {
    auto host = HeadlessHost::FromText("tap 5 6 600\nkey UP\n");
    HostEvent event;
    ASSERT_TRUE(host->WaitEvent(HOST_NO_DEADLINE, event));
    EXPECT_EQ(event.kind, Kind::PointerDown);
    EXPECT_FALSE(host->WaitEvent(250, event)) << "a timer due while the pointer is held";
    EXPECT_EQ(host->Now(), 250u);
    ASSERT_TRUE(host->WaitEvent(HOST_NO_DEADLINE, event));
    EXPECT_EQ(event.kind, Kind::PointerUp);
    EXPECT_EQ(std::make_pair(event.x, event.y), std::make_pair(5, 6));
    EXPECT_EQ(host->Now(), 600u);
    ASSERT_TRUE(host->WaitEvent(HOST_NO_DEADLINE, event));
    EXPECT_EQ(event.kind, Kind::KeyDown) << "the next line runs after the release";
}

TEST(HeadlessHostTest, PauseMovesTheClockAtOnce) {
    auto host = HeadlessHost::FromText("");
    host->Pause(4500);
    EXPECT_EQ(host->Now(), 4500u);
    host->Pause(0);
    EXPECT_EQ(host->Now(), 4500u);
}

// The timed mode pauses inside a timer message: a wait that ends during that pause leaves the clock
// where the pause put it, never earlier.
TEST(HeadlessHostTest, APauseInsideAWaitNeverTurnsTheClockBack) {
    auto host = HeadlessHost::FromText("wait 1000\nkey UP\n");
    HostEvent event;
    EXPECT_FALSE(host->WaitEvent(800, event));
    host->Pause(4500);
    EXPECT_EQ(host->Now(), 5300u);
    ASSERT_TRUE(host->WaitEvent(HOST_NO_DEADLINE, event));
    EXPECT_EQ(event.kind, Kind::KeyDown);
    EXPECT_EQ(host->Now(), 5300u);
}

TEST(HeadlessHostTest, ABadLineStopsTheRunWithItsNumber) {
    auto host = HeadlessHost::FromText("key UP\n\nbogus 1\nkey DOWN\n");
    testing::internal::CaptureStderr();
    std::vector<std::pair<Kind, int>> events = Drain(*host);
    std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(events,
              (std::vector<std::pair<Kind, int>>{{Kind::KeyDown, VK_UP}, {Kind::KeyUp, VK_UP}, {Kind::Close, 0}}));
    EXPECT_TRUE(host->ScriptFailed());
    EXPECT_EQ(stderrText, "script:3: unknown command 'bogus' (commands: key type tap drag wait shot focus close)\n");
}

// What a hostile script holds: a byte order mark is skipped, control characters in a bad line are
// shown escaped, and a line that never ends stops the run instead of filling the memory.
TEST(HeadlessHostTest, AwkwardScriptsEndOrRunAsTheirLinesSay) {
    struct ScriptCase {
        const char* what;
        std::string script;
        std::vector<std::pair<Kind, int>> events;
        std::string error;  // "" when the script runs
    };
    const std::vector<std::pair<Kind, int>> up = {{Kind::KeyDown, VK_UP}, {Kind::KeyUp, VK_UP}, {Kind::Close, 0}};
    const std::vector<ScriptCase> cases = {
        {"a byte order mark", "\xEF\xBB\xBFkey UP\n", up, ""},
        {"a mark on a later line",
         "key UP\n\xEF\xBB\xBFkey UP\n",
         {up[0], up[1], up[2]},
         "script:2: unknown command '\xEF\xBB\xBFkey'"},
        {"a zero and an escape", "key UP\nfo\0o\x1B[2J\n"s, up, "script:2: unknown command 'fo\\x00o\\x1B[2J'"},
        {"an endless line", "key UP\n" + std::string(64 * 1024 + 1, 'k'), up,
         "script:2: line too long (more than 65536 bytes)"},
        {"the longest line", "key UP\ntype " + std::string(64 * 1024 - 5, 'a') + "\n", {}, ""},
        // The mark is no part of the line, so it does not count towards its length either.
        {"the longest line after a mark", "\xEF\xBB\xBFtype " + std::string(64 * 1024 - 5, 'a') + "\n", {}, ""},
        {"a line too long after a mark",
         "\xEF\xBB\xBFtype " + std::string(64 * 1024 - 4, 'a') + "\n",
         {},
         "script:1: line too long (more than 65536 bytes)"},
    };
    for (const ScriptCase& c : cases) {
        auto host = HeadlessHost::FromText(c.script);
        testing::internal::CaptureStderr();
        std::vector<std::pair<Kind, int>> events = Drain(*host, 70000);
        std::string stderrText = testing::internal::GetCapturedStderr();
        if (!c.events.empty()) {
            EXPECT_EQ(events, c.events) << c.what;
        }
        EXPECT_EQ(host->ScriptFailed(), !c.error.empty()) << c.what;
        EXPECT_EQ(stderrText.substr(0, c.error.size()), c.error) << c.what;
        EXPECT_EQ(stderrText.find('\0'), std::string::npos) << c.what;
    }
}

// Reading stays linear: an endless line from a pipe (a script of /dev/zero) ends the run once
// the cap is reached, having taken no more than the cap and a read.
TEST(HeadlessHostTest, AnEndlessPipedLineStopsAtTheCap) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    signal(SIGPIPE, SIG_IGN);  // the feeder learns of the end from its write failing
    std::thread feeder([fd = fds[1]] {
        std::string zeros(4096, '\0');
        while (write(fd, zeros.data(), zeros.size()) > 0) {
        }
        close(fd);
    });
    std::vector<std::pair<Kind, int>> events;
    std::string stderrText;
    {
        HeadlessHost host(fds[0], true);
        testing::internal::CaptureStderr();
        events = Drain(host);
        stderrText = testing::internal::GetCapturedStderr();
    }
    feeder.join();
    EXPECT_EQ(events, (std::vector<std::pair<Kind, int>>{{Kind::Close, 0}}));
    EXPECT_EQ(stderrText, "script:1: line too long (more than 65536 bytes)\n");
}

TEST(HeadlessHostTest, ReadsASlowPipeLineByLineWithoutSpinning) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    HeadlessHost host(fds[0], true);
    // Set just before the line's second half is written: a key seen while it is still false was
    // made from half a line. A flag rather than elapsed time, so a loaded machine cannot fail it.
    std::atomic<bool> wholeLineWritten{false};
    std::thread feeder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        (void)!write(fds[1], "key ", 4);  // half a line first
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        wholeLineWritten = true;
        (void)!write(fds[1], "UP\n", 3);
    });
    HostEvent event;
    std::clock_t cpuBefore = std::clock();
    ASSERT_TRUE(host.WaitEvent(HOST_NO_DEADLINE, event));
    EXPECT_EQ(event.kind, Kind::KeyDown);
    EXPECT_TRUE(wholeLineWritten);
    // Blocked, not polling: the wait used far less processor time than it took.
    EXPECT_LT(std::clock() - cpuBefore, CLOCKS_PER_SEC / 20);
    feeder.join();
    ASSERT_TRUE(host.WaitEvent(HOST_NO_DEADLINE, event));
    EXPECT_EQ(event.kind, Kind::KeyUp);

    // A raise posted from another thread wakes the blocked read.
    std::thread raiser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        host.PostRaise();
    });
    ASSERT_TRUE(host.WaitEvent(HOST_NO_DEADLINE, event));
    EXPECT_EQ(event.kind, Kind::Raise);
    raiser.join();
    close(fds[1]);
    ASSERT_TRUE(host.WaitEvent(HOST_NO_DEADLINE, event));
    EXPECT_EQ(event.kind, Kind::Close);
}

TEST(HeadlessHostTest, ShotWritesTheShownScreenAsPng) {
    TempFolder folder;
    std::string file = folder.File("screen.png");
    auto host = HeadlessHost::FromText("shot " + file + "\n");
    std::vector<uint32_t> picture(176 * 220);
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    host->ShowScreen(ScreenFrame::Picture(picture.data()));
    Drain(*host);
    ASSERT_FALSE(host->ScriptFailed());

    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const ArgbImage loaded = DecodePng(bytes);
    ASSERT_EQ(loaded.width, 176);
    ASSERT_EQ(loaded.height, 220);
    size_t differing = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
        differing += loaded.pixels[i] != (picture[i] | 0xFF000000);
    }
    EXPECT_EQ(differing, 0u);
}

TEST(HeadlessHostTest, AShotThatCannotBeWrittenStopsTheRun) {
    auto host = HeadlessHost::FromText("key UP\nshot /no/such/folder/x.png\nkey DOWN\n");
    testing::internal::CaptureStderr();
    Drain(*host);
    std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(host->ScriptFailed());
    EXPECT_EQ(stderrText.rfind("script:2: cannot write /no/such/folder/x.png", 0), 0u) << stderrText;
}

TEST(HeadlessHostTest, KeepsAskingForTheCloseAfterTheEnd) {
    auto host = HeadlessHost::FromText("");
    HostEvent event;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(host->WaitEvent(HOST_NO_DEADLINE, event));
        EXPECT_EQ(event.kind, Kind::Close);
    }
}

}  // namespace
