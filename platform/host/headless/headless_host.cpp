#include "platform/host/headless/headless_host.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/headless/screenshot.h"
#include "platform/screen_size.h"

namespace {

// After the script has ended, the program is asked to close at every idle moment; one that is
// still running after this many requests will not close, and the run is given up.
constexpr int MOST_CLOSES = 100;
// The longest script line: far beyond any command, short enough that an endless line (a script
// of /dev/zero) stops the run at once instead of filling the memory.
constexpr size_t MOST_LINE_BYTES = 64 * 1024;
constexpr const char* BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

HeadlessHost::HeadlessHost(int scriptFd, bool ownsScript)
    : fd(scriptFd), ownsFd(ownsScript), screen(SCREEN_WIDTH * SCREEN_HEIGHT, 0) {
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    if (fd < 0) {
        inputEnded = true;
    }
}

std::unique_ptr<HeadlessHost> HeadlessHost::FromText(const std::string& script) {
    auto host = std::make_unique<HeadlessHost>(-1, false);
    host->buffered = script;
    return host;
}

HeadlessHost::~HeadlessHost() {
    if (ownsFd && fd >= 0) {
        close(fd);
    }
    for (int end : wakePipe) {
        if (end >= 0) {
            close(end);
        }
    }
}

// Only keeps the frame: nothing looks at it until a `shot` (or a test) asks for the picture.
void HeadlessHost::ShowScreen(const ScreenFrame& frame) {
    if (frame.Empty()) {
        // The frame's memory goes away; what it showed stays the picture.
        Screen();
        shown = ScreenFrame();
        return;
    }
    shown = frame;
    screenStale = true;
    ++framesShown;
}

const std::vector<uint32_t>& HeadlessHost::Screen() {
    if (screenStale) {
        ConvertScreenFrame(shown, screen.data(), SCREEN_WIDTH);
        screenStale = false;
    }
    return screen;
}

void HeadlessHost::PlayWave(const uint8_t* data, size_t size) {
    if (data != nullptr && size > 0) {
        ++wavesPlayed;
    }
}

// Safe from any thread: one byte into the wake pipe, read back by WaitEvent.
void HeadlessHost::PostRaise() {
    if (wakePipe[1] >= 0) {
        (void)!write(wakePipe[1], "r", 1);
    }
}

bool HeadlessHost::TakeWake() {
    char byte;
    return wakePipe[0] >= 0 && read(wakePipe[0], &byte, 1) == 1;
}

void HeadlessHost::Fail(const std::string& message) {
    // Control characters from the script (a zero, an escape) are printable, not sent to the terminal.
    std::string printable;
    for (char c : message) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            printable += escaped;
        } else {
            printable += c;
        }
    }
    std::fprintf(stderr, "script:%d: %s\n", lineNumber, printable.c_str());
    std::fflush(stderr);
    failed = true;
    ending = true;
}

// The next whole line of the script. Blocks until one arrives, the script ends, or a raise is
// posted; the script's last line needs no newline. Each byte is looked at once however slowly
// the lines arrive, and a line may hold at most MOST_LINE_BYTES.
HeadlessHost::Read HeadlessHost::ReadLine(std::string& line) {
    for (;;) {
        size_t newline = buffered.find('\n', std::max(scanned, lineStart));
        bool whole = newline != std::string::npos || (inputEnded && lineStart < buffered.size());
        // The first line's byte order mark is dropped below, so it does not count towards the cap.
        const size_t most = MOST_LINE_BYTES + (lineNumber == 0 && buffered.compare(0, 3, BYTE_ORDER_MARK) == 0 ? 3 : 0);
        if (!whole) {
            scanned = buffered.size();
            if (scanned - lineStart > most) {
                ++lineNumber;
                return Read::TooLong;
            }
        }
        if (whole) {
            size_t end = newline != std::string::npos ? newline : buffered.size();
            if (end - lineStart > most) {
                ++lineNumber;
                return Read::TooLong;
            }
            line.assign(buffered, lineStart, end - lineStart);
            lineStart = end + (newline != std::string::npos ? 1 : 0);
            scanned = lineStart;
            // The lines taken are dropped now and then, never one by one: that would copy the
            // rest of a long script again for every line.
            if (lineStart > buffered.size() / 2) {
                buffered.erase(0, lineStart);
                scanned -= lineStart;
                lineStart = 0;
            }
            // A byte order mark an editor put before the first line is no part of it.
            if (++lineNumber == 1 && line.rfind(BYTE_ORDER_MARK, 0) == 0) {
                line.erase(0, 3);
            }
            return Read::Line;
        }
        if (inputEnded) {
            return readError != 0 ? Read::Failed : Read::End;
        }
        pollfd waitFor[2] = {{fd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        int ready = poll(waitFor, wakePipe[0] >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            readError = errno;
            inputEnded = true;
            continue;
        }
        if (waitFor[1].revents != 0 && TakeWake()) {
            return Read::Raise;
        }
        if (waitFor[0].revents != 0) {
            char chunk[4096];
            ssize_t got = read(fd, chunk, sizeof chunk);
            if (got > 0) {
                buffered.append(chunk, static_cast<size_t>(got));
            } else if (got == 0) {
                inputEnded = true;
            } else if (errno != EINTR && errno != EAGAIN) {
                readError = errno;
                inputEnded = true;
            }
        }
    }
}

void HeadlessHost::Start(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommand::Kind::Key:
            pressKey = command.key;
            pressesLeft = command.count;
            break;
        case ScriptCommand::Kind::Type:
            for (char16_t unit : command.text) {
                HostEvent event;
                event.kind = HostEvent::Kind::Char;
                event.ch = unit;
                pending.push_back(event);
            }
            break;
        case ScriptCommand::Kind::Tap:
            pending.push_back(HostEvent::Pointer(HostEvent::Kind::PointerDown, command.x0, command.y0));
            if (command.ms > 0) {
                // Held: the clock runs on as `wait` runs it, then the pointer lets go.
                waiting = true;
                waitUntil = now + command.ms;
                afterWait.push_back(HostEvent::Pointer(HostEvent::Kind::PointerUp, command.x0, command.y0));
            } else {
                pending.push_back(HostEvent::Pointer(HostEvent::Kind::PointerUp, command.x0, command.y0));
            }
            break;
        case ScriptCommand::Kind::Drag: {
            // A move at every pixel along the longer side, as a steady hand gives them.
            pending.push_back(HostEvent::Pointer(HostEvent::Kind::PointerDown, command.x0, command.y0));
            const int dx = command.x1 - command.x0;
            const int dy = command.y1 - command.y0;
            const int steps = std::max(std::abs(dx), std::abs(dy));
            for (int step = 1; step <= steps; ++step) {
                pending.push_back(HostEvent::Pointer(HostEvent::Kind::PointerMove, command.x0 + dx * step / steps,
                                                     command.y0 + dy * step / steps));
            }
            pending.push_back(HostEvent::Pointer(HostEvent::Kind::PointerUp, command.x1, command.y1));
            break;
        }
        case ScriptCommand::Kind::Wait:
            waiting = true;
            waitUntil = now + command.ms;
            break;
        case ScriptCommand::Kind::Shot: {
            std::string error;
            if (!SaveScreenPng(command.file, Screen().data(), SCREEN_WIDTH, SCREEN_HEIGHT, error)) {
                Fail(error);
            }
            break;
        }
        case ScriptCommand::Kind::FocusOut:
        case ScriptCommand::Kind::FocusIn:
        case ScriptCommand::Kind::Close: {
            HostEvent event;
            event.kind = command.kind == ScriptCommand::Kind::FocusOut  ? HostEvent::Kind::FocusOut
                         : command.kind == ScriptCommand::Kind::FocusIn ? HostEvent::Kind::FocusIn
                                                                        : HostEvent::Kind::Close;
            pending.push_back(event);
            break;
        }
    }
}

bool HeadlessHost::WaitEvent(uint64_t deadline, HostEvent& event) {
    bool idleCounted = false;
    for (;;) {
        if (TakeWake()) {
            event = HostEvent();
            event.kind = HostEvent::Kind::Raise;
            return true;
        }
        if (!pending.empty()) {
            event = pending.front();
            pending.pop_front();
            return true;
        }
        // Nothing queued: the program is idle.
        if (!idleCounted) {
            idleCounted = true;
            ++idles;
        }
        if (waiting) {
            if (deadline <= waitUntil) {
                // A timer falls due inside the wait: the clock stops there and the loop delivers it.
                now = std::max(now, deadline);
                return false;
            }
            // A pause inside the wait (the timed mode's) may already have passed its end; the
            // clock never goes back.
            now = std::max(now, waitUntil);
            waiting = false;
            if (!afterWait.empty()) {
                pending.insert(pending.end(), afterWait.begin(), afterWait.end());
                afterWait.clear();
                continue;
            }
        }
        if (pressesLeft > 0) {
            --pressesLeft;
            HostEvent press;
            press.kind = HostEvent::Kind::KeyDown;
            press.key = pressKey;
            pending.push_back(press);
            press.kind = HostEvent::Kind::KeyUp;
            pending.push_back(press);
            continue;
        }
        if (ending) {
            if (++closesSent > MOST_CLOSES) {
                std::fputs("script: the program did not close after the script ended\n", stderr);
                std::_Exit(3);
            }
            event = HostEvent();
            event.kind = HostEvent::Kind::Close;
            return true;
        }
        std::string line;
        Read read = ReadLine(line);
        if (read == Read::Raise) {
            event = HostEvent();
            event.kind = HostEvent::Kind::Raise;
            return true;
        }
        if (read == Read::End) {
            ending = true;  // the script's end closes the program as `close` does
            continue;
        }
        if (read == Read::TooLong) {
            Fail("line too long (more than " + std::to_string(MOST_LINE_BYTES) + " bytes)");
            continue;
        }
        if (read == Read::Failed) {
            ++lineNumber;
            Fail(std::string("cannot read the script: ") + std::strerror(readError));
            continue;
        }
        ScriptCommand command;
        std::string error;
        switch (ParseScriptLine(line, command, error)) {
            case ScriptLine::Blank:
                break;
            case ScriptLine::Bad:
                Fail(error);
                break;
            case ScriptLine::Command:
                Start(command);
                break;
        }
    }
}
