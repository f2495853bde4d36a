// The headless script over arbitrary bytes: each line through the parser, and the whole text through
// the headless host that turns it into the player's events. A line is a command, blank, or refused
// with a reason; a command holds only what its line allows; the host hands out exactly the presses,
// characters, pointer events and focus changes the commands asked for, in order, and ends the run
// after a bad line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "platform/handset_keys.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/headless/script.h"
#include "platform/screen_size.h"
#include "platform/window.h"

namespace {

constexpr int MOST_PRESSES = 100000;
constexpr uint32_t LONGEST_WAIT_MS = 7 * 24 * 3600 * 1000u;
// Presses run through the host per input, so that `key X 100000` does not stall the run.
constexpr size_t MOST_EVENTS = 512;
constexpr size_t MOST_LINE_BYTES = 64 * 1024;

void Fail(const char* what, const std::string& line) {
    std::fprintf(stderr, "script: %s: \"%s\"\n", what, line.c_str());
    std::abort();
}

bool OnScreen(int x, int y) {
    return x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT;
}

// What the host should hand out next: one event, or a drag's moves. The moves are checked for what
// they must be rather than worked out again here: `moves` of them, each one pixel on along the
// longer side of the drag, within a pixel of the straight line, the last at its end.
struct Expected {
    HostEvent event;
    int moves = 0;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

struct ExpectedEvents {
    std::deque<Expected> queue;
    size_t events = 0;  // the events the queue stands for

    void Push(const HostEvent& event) {
        queue.push_back(Expected{event});
        ++events;
    }
};

// The events a command stands for, as the host should hand them out; false once there are more
// than this run follows.
bool Expect(const ScriptCommand& command, ExpectedEvents& events) {
    HostEvent event;
    switch (command.kind) {
        case ScriptCommand::Kind::Key:
            for (int i = 0; i < command.count && events.events < MOST_EVENTS; ++i) {
                event.key = command.key;
                event.kind = HostEvent::Kind::KeyDown;
                events.Push(event);
                event.kind = HostEvent::Kind::KeyUp;
                events.Push(event);
            }
            break;
        case ScriptCommand::Kind::Type:
            for (char16_t unit : command.text) {
                event.kind = HostEvent::Kind::Char;
                event.ch = unit;
                events.Push(event);
            }
            break;
        case ScriptCommand::Kind::FocusOut:
        case ScriptCommand::Kind::FocusIn:
        case ScriptCommand::Kind::Close:
            event.kind = command.kind == ScriptCommand::Kind::FocusOut  ? HostEvent::Kind::FocusOut
                         : command.kind == ScriptCommand::Kind::FocusIn ? HostEvent::Kind::FocusIn
                                                                        : HostEvent::Kind::Close;
            events.Push(event);
            break;
        case ScriptCommand::Kind::Tap:
            events.Push(HostEvent::Pointer(HostEvent::Kind::PointerDown, command.x0, command.y0));
            events.Push(HostEvent::Pointer(HostEvent::Kind::PointerUp, command.x0, command.y0));
            break;
        case ScriptCommand::Kind::Drag: {
            // A move at every pixel of the longer side, on the straight line between the points.
            events.Push(HostEvent::Pointer(HostEvent::Kind::PointerDown, command.x0, command.y0));
            Expected moves;
            moves.moves = std::max(std::abs(command.x1 - command.x0), std::abs(command.y1 - command.y0));
            moves.x0 = command.x0;
            moves.y0 = command.y0;
            moves.x1 = command.x1;
            moves.y1 = command.y1;
            if (moves.moves > 0) {
                events.queue.push_back(moves);
                events.events += static_cast<size_t>(moves.moves);
            }
            events.Push(HostEvent::Pointer(HostEvent::Kind::PointerUp, command.x1, command.y1));
            break;
        }
        case ScriptCommand::Kind::Wait:
        case ScriptCommand::Kind::Shot:
            break;
    }
    return events.events < MOST_EVENTS;
}

// One move of a drag from (x0, y0) to (x1, y1): the one after (x, y), which is where the last move
// (or the press) was; `step` counts the moves from 1.
void CheckDragMove(const Expected& drag, int step, int x, int y, const HostEvent& event) {
    const int dx = drag.x1 - drag.x0;
    const int dy = drag.y1 - drag.y0;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int along = alongX ? event.x - drag.x0 : event.y - drag.y0;
    const int across = alongX ? event.y - y : event.x - x;
    // Twice the distance from the line, times the longer side's length: at most one pixel.
    const long long offLine =
        std::llabs(static_cast<long long>(event.x - drag.x0) * dy - static_cast<long long>(event.y - drag.y0) * dx);
    if (event.kind != HostEvent::Kind::PointerMove || std::abs(along) != step || std::abs(across) > 1 ||
        offLine > drag.moves || !OnScreen(event.x, event.y) ||
        (step == drag.moves && (event.x != drag.x1 || event.y != drag.y1))) {
        Fail("a drag's move is not the next pixel on its line",
             std::to_string(event.x) + " " + std::to_string(event.y));
    }
}

void CheckCommand(const ScriptCommand& command, const std::string& line) {
    switch (command.kind) {
        case ScriptCommand::Kind::Key:
            if (!IsHandsetKey(command.key) || command.count < 1 || command.count > MOST_PRESSES) {
                Fail("a key command outside the keypad or the press count", line);
            }
            break;
        case ScriptCommand::Kind::Wait:
            if (command.ms > LONGEST_WAIT_MS) {
                Fail("a wait beyond its limit", line);
            }
            break;
        case ScriptCommand::Kind::Shot:
            if (command.file.empty() || command.file.find_first_of(" \t") != std::string::npos) {
                Fail("a shot without one file name", line);
            }
            break;
        case ScriptCommand::Kind::Tap:
        case ScriptCommand::Kind::Drag:
            if (!OnScreen(command.x0, command.y0) || !OnScreen(command.x1, command.y1) ||
                command.ms > LONGEST_WAIT_MS) {
                Fail("a point off the screen or a hold beyond the wait's limit", line);
            }
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ExpectedEvents expected;
    bool refused = false;
    bool shoots = false;
    bool followed = true;  // every event of the script is in `expected`
    size_t start = 0;
    while (start <= text.size() && !refused && followed) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        const bool first = start == 0;
        start = end + 1;
        if (line.empty() && start > text.size()) {
            break;  // the text's last line end ends the script, not an empty line after it
        }
        if (line.size() > MOST_LINE_BYTES) {
            refused = true;  // the host stops the run on it before it is parsed
            break;
        }
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) {
            line.erase(0, 3);  // a byte order mark before the first line is no part of it
        }
        ScriptCommand command;
        std::string error;
        const ScriptLine kind = ParseScriptLine(line, command, error);
        ScriptCommand again;
        std::string errorAgain;
        if (ParseScriptLine(line, again, errorAgain) != kind || errorAgain != error) {
            Fail("a line parses two ways", line);
        }
        if (kind == ScriptLine::Bad) {
            if (error.empty()) {
                Fail("a refused line has no reason", line);
            }
            refused = true;
        } else if (kind == ScriptLine::Command) {
            CheckCommand(command, line);
            shoots = shoots || command.kind == ScriptCommand::Kind::Shot;
            followed = Expect(command, expected);
        }
    }
    // The host writes pictures for `shot`: scripts that take one are left to the parser alone.
    if (shoots) {
        return 0;
    }

    std::unique_ptr<HeadlessHost> host = HeadlessHost::FromText(text);
    int dragStep = 0;  // the moves of the drag in front already handed out
    int lastX = 0;
    int lastY = 0;
    while (!expected.queue.empty()) {
        HostEvent event;
        if (!host->WaitEvent(HOST_NO_DEADLINE, event)) {
            Fail("the host stopped on a wait with no deadline", text.substr(0, 80));
        }
        if (event.kind == HostEvent::Kind::Raise || event.kind == HostEvent::Kind::Expose) {
            continue;
        }
        const Expected& want = expected.queue.front();
        if (want.moves > 0) {
            CheckDragMove(want, ++dragStep, lastX, lastY, event);
            lastX = event.x;
            lastY = event.y;
            if (dragStep == want.moves) {
                dragStep = 0;
                expected.queue.pop_front();
            }
            continue;
        }
        const HostEvent& one = want.event;
        if (event.kind != one.kind || event.key != one.key || event.ch != one.ch || event.x != one.x ||
            event.y != one.y) {
            Fail("the host handed out another event than the script asked for", text.substr(0, 80));
        }
        lastX = event.x;
        lastY = event.y;
        expected.queue.pop_front();
    }
    if (followed) {
        // Every command is done: the script's end (or its bad line) closes the program.
        HostEvent event;
        if (!host->WaitEvent(HOST_NO_DEADLINE, event) || event.kind != HostEvent::Kind::Close) {
            Fail("the end of the script does not close the program", text.substr(0, 80));
        }
        if (host->ScriptFailed() != refused) {
            Fail(refused ? "a bad line did not stop the run" : "a good script was failed", text.substr(0, 80));
        }
    }
    return 0;
}
