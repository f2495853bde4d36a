// The desktop host on SDL's window-less video driver: what key presses, window changes and
// gamepads become, how waiting and pausing treat events, and what the window shows.
#include "platform/host/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/headless/headless_host.h"

namespace {

// Feeds raw SDL events to a live host and compares the host events that come out, written as short
// texts, with the expected list. The fixture opens a host at scale 2 for each test; the Push
// helpers queue events with SDL, and Drain makes the host work through them and turns the results
// into text here. Picture tests go the other way: they show a frame, read the window's pixels back
// and check them against a computed pattern or the headless host's picture. The last tests need no
// fixture and cover the choice of scale and a failed opening.
std::string Describe(const HostEvent& event) {
    switch (event.kind) {
        case HostEvent::Kind::KeyDown:
            return "down " + std::to_string(event.key);
        case HostEvent::Kind::KeyUp:
            return "up " + std::to_string(event.key);
        case HostEvent::Kind::Char:
            return "char " + std::to_string(event.ch);
        case HostEvent::Kind::FocusOut:
            return "focus out";
        case HostEvent::Kind::FocusIn:
            return "focus in";
        case HostEvent::Kind::Expose:
            return "expose";
        case HostEvent::Kind::Close:
            return "close";
        case HostEvent::Kind::Raise:
            return "raise";
        case HostEvent::Kind::PointerDown:
            return "press " + std::to_string(event.x) + "," + std::to_string(event.y);
        case HostEvent::Kind::PointerMove:
            return "move " + std::to_string(event.x) + "," + std::to_string(event.y);
        case HostEvent::Kind::PointerUp:
            return "release " + std::to_string(event.x) + "," + std::to_string(event.y);
        case HostEvent::Kind::Wheel:
            return "wheel " + std::to_string(event.wheel) + " at " + std::to_string(event.x) + "," +
                   std::to_string(event.y);
    }
    // Reached only by a kind with no case above. No expected list holds "?", so such an event
    // fails the comparison instead of passing unseen.
    return "?";
}

// GoogleTest builds a new fixture for each test, so focus, held keys and window size never carry
// over from one test to the next. Within a test they do, and several tables below depend on that.
class SdlHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the host is set up, because SDL reads the variable when its video
        // part starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlHostOptions options;
        // The window coordinates in the tests rest on this scale: a 176 by 220 screen gives a
        // window of 352 by 440 pixels, and two window pixels make one screen pixel each way.
        options.scale = 2;
        options.mute = true;
        std::string error;
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a host that
        // did not open.
        ASSERT_TRUE(host.SetUp(options, error)) << error;
        Drain();  // whatever the window's opening announced
    }

    // Everything the host hands out now, without waiting.
    std::vector<std::string> Drain() {
        std::vector<std::string> seen;
        HostEvent event;
        // The deadline is the present moment, taken anew on each round, so the wait returns false
        // as soon as nothing is left to hand out. Queued SDL events are handled inside this call;
        // a push alone changes nothing in the host.
        while (host.WaitEvent(host.Now(), event)) {
            seen.push_back(Describe(event));
        }
        return seen;
    }

    // The pressed or released state follows from the type. A held key arrives from SDL as further
    // key-down events with a non-zero repeat, so a repeat is pushed as SDL_KEYDOWN with 1 in the
    // last argument.
    void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = host.Window().Id();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = code;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }

    void PushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = host.Window().Id();
        // The text is copied into the event's own fixed array and cut if too long, so the caller's
        // string need not outlive the call. Longer input has to be split over several pushes.
        SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
        SDL_PushEvent(&event);
    }

    // The window's id is a parameter, unlike in the other helpers, so that a test can also send a
    // change belonging to some other window.
    void PushWindow(Uint8 change, Uint32 windowId) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = change;
        event.window.windowID = windowId;
        SDL_PushEvent(&event);
    }

    // A mouse or finger event at a point of the window (fingers as fractions of its size).
    void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        // Motion and button events lie in different members of the SDL_Event union, so only the
        // one matching the type may be filled in. The button argument has no effect on a motion.
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = host.Window().Id();
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.windowID = host.Window().Id();
            event.button.which = which;
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }
    // SDL gives finger positions as fractions from 0 to 1. In the 352 by 440 window, 0.25 and 0.5
    // mean window pixel (88, 220), which is screen pixel (44, 110).
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.windowID = host.Window().Id();
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }

    SdlHost host;
};

// The texts Describe gives for the star key. Its key number, 119, is not its character code, 42,
// whereas a digit has the same number for both, such as 56 for 8.
const std::string STAR = "down 119";
const std::string STAR_UP = "up 119";

// One press as SDL reports it from a real keyboard, and what the platform must see.
struct Step {
    enum { Down, Up, Repeat, Text } what;
    SDL_Keycode sym;
    SDL_Scancode code;
    Uint16 mod;
    const char* text;
};

struct PressCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

TEST_F(SdlHostTest, EachPressGivesExactlyOneHandsetKey) {
    // Star and pound come from the typed text, not from the key's own symbol: AltGr with the key
    // at SDL_SCANCODE_3 gives pound because "#" was typed while that key was down. The release
    // must then name the same handset key, even if shift has gone up since. In the last row the
    // four-byte letter U+1F600 arrives as two UTF-16 halves, 55357 and 56832.
    const PressCase cases[] = {
        {"shifted 8 is star, never also the digit",
         {{Step::Down, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, nullptr},
          {Step::Down, SDLK_8, SDL_SCANCODE_8, KMOD_LSHIFT, nullptr},
          {Step::Text, 0, SDL_SCANCODE_UNKNOWN, 0, "*"},
          {Step::Up, SDLK_8, SDL_SCANCODE_8, KMOD_LSHIFT, nullptr},
          {Step::Up, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE, nullptr}},
         {STAR, "char 42", STAR_UP}},
        {"shift let go before the 8 still releases star",
         {{Step::Down, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, nullptr},
          {Step::Down, SDLK_8, SDL_SCANCODE_8, KMOD_LSHIFT, nullptr},
          {Step::Text, 0, SDL_SCANCODE_UNKNOWN, 0, "*"},
          {Step::Up, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE, nullptr},
          {Step::Up, SDLK_8, SDL_SCANCODE_8, KMOD_NONE, nullptr}},
         {STAR, "char 42", STAR_UP}},
        {"shifted 3 is pound",
         {{Step::Down, SDLK_3, SDL_SCANCODE_3, KMOD_RSHIFT, nullptr},
          {Step::Text, 0, SDL_SCANCODE_UNKNOWN, 0, "#"},
          {Step::Up, SDLK_3, SDL_SCANCODE_3, KMOD_RSHIFT, nullptr}},
         {"down 120", "char 35", "up 120"}},
        {"a digit is the key and the character",
         {{Step::Down, SDLK_8, SDL_SCANCODE_8, KMOD_NONE, nullptr},
          {Step::Text, 0, SDL_SCANCODE_UNKNOWN, 0, "8"},
          {Step::Up, SDLK_8, SDL_SCANCODE_8, KMOD_NONE, nullptr}},
         {"down 56", "char 56", "up 56"}},
        {"pound reached through AltGr on another layout",
         {{Step::Down, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, nullptr},
          {Step::Down, SDLK_QUOTEDBL, SDL_SCANCODE_3, KMOD_RALT, nullptr},
          {Step::Text, 0, SDL_SCANCODE_UNKNOWN, 0, "#"},
          {Step::Up, SDLK_QUOTEDBL, SDL_SCANCODE_3, KMOD_RALT, nullptr},
          {Step::Up, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_NONE, nullptr}},
         {"down 120", "char 35", "up 120"}},
        {"backspace is back and types nothing",
         {{Step::Down, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, nullptr},
          {Step::Up, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, nullptr}},
         {"down 27", "up 27"}},
        {"a letter is only typed",
         {{Step::Down, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, nullptr},
          {Step::Text, 0, SDL_SCANCODE_UNKNOWN, 0, "a"},
          {Step::Up, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, nullptr}},
         {"char 97"}},
        {"a symbol typed after its key was let go is only text",
         {{Step::Down, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, nullptr},
          {Step::Up, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, nullptr},
          {Step::Text, 0, SDL_SCANCODE_UNKNOWN, 0, "*"}},
         {"char 42"}},
        {"a held key repeats, a held unknown key does not",
         {{Step::Down, SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, nullptr},
          {Step::Repeat, SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, nullptr},
          {Step::Up, SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, nullptr},
          {Step::Down, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, nullptr},
          {Step::Repeat, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, nullptr},
          {Step::Up, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, nullptr}},
         {"down 38", "down 38", "up 38"}},
        {"keypad enter and keypad star",
         {{Step::Down, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, nullptr},
          {Step::Up, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, nullptr},
          {Step::Down, SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, KMOD_NUM, nullptr},
          {Step::Text, 0, SDL_SCANCODE_UNKNOWN, 0, "*"},
          {Step::Up, SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, KMOD_NUM, nullptr}},
         {"down 13", "up 13", STAR, "char 42", STAR_UP}},
        {"a name with a letter outside the first plane",
         {{Step::Text, 0, SDL_SCANCODE_UNKNOWN, 0, "J\xC3\xA9\xF0\x9F\x98\x80"}},
         {"char 74", "char 233", "char 55357", "char 56832"}},
    };
    // All rows run on the same host, one after another. A new row must let go of every key it
    // presses, or the held key would affect the rows after it.
    for (const PressCase& c : cases) {
        for (const Step& step : c.steps) {
            switch (step.what) {
                case Step::Down:
                    PushKey(SDL_KEYDOWN, step.sym, step.code, step.mod);
                    break;
                case Step::Repeat:
                    PushKey(SDL_KEYDOWN, step.sym, step.code, step.mod, 1);
                    break;
                case Step::Up:
                    PushKey(SDL_KEYUP, step.sym, step.code, step.mod);
                    break;
                case Step::Text:
                    PushText(step.text);
                    break;
            }
        }
        // Drained once per row, after all its steps are queued, so the host sees a key-down and
        // the text that follows it in one go.
        EXPECT_EQ(Drain(), c.expected) << c.name;
    }
}

TEST_F(SdlHostTest, F11TogglesFullScreenAndIsNoKey) {
    ASSERT_FALSE(host.Window().IsFullscreen());
    PushKey(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE);
    PushKey(SDL_KEYUP, SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE);
    // The switch to full screen happens while the host handles the key, so this drain must come
    // before the check of IsFullscreen. Neither the press nor the release may reach the platform.
    EXPECT_EQ(Drain(), std::vector<std::string>{});
    EXPECT_TRUE(host.Window().IsFullscreen());
    PushKey(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE);
    PushKey(SDL_KEYUP, SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE);
    Drain();
    EXPECT_FALSE(host.Window().IsFullscreen());
}

// The place a next start opens at: the window's corner and the whole scale its size shows, and
// in full screen those of the window it goes back to.
TEST_F(SdlHostTest, ThePlaceToReopenAtIsTheWindowsOwnEvenInFullScreen) {
    SDL_SetWindowPosition(host.Window().Handle(), 30, 40);
    // The width, 176 * 3 + 17 = 545, holds three whole screens and the height, 220 * 4 = 880,
    // holds four. The smaller count wins, so the place reports scale 3 and the 17 spare pixels do
    // not count.
    SDL_SetWindowSize(host.Window().Handle(), SCREEN_WIDTH * 3 + 17, SCREEN_HEIGHT * 4);
    Drain();
    // Puts the whole place into one text, so a single comparison covers corner, scale and
    // full-screen flag, and a failure prints them together.
    const auto placeNow = [this] {
        HostWindowPlace place;
        EXPECT_TRUE(host.GetWindowPlace(place));
        return std::to_string(place.x) + "," + std::to_string(place.y) + " x" + std::to_string(place.scale) +
               (place.fullscreen ? " full" : "");
    };
    EXPECT_EQ(placeNow(), "30,40 x3");
    host.Window().ToggleFullscreen();
    Drain();
    ASSERT_TRUE(host.Window().IsFullscreen());
    // Corner and scale must stay those of the window from before the switch. Values taken from the
    // full-screen size would make the next start open at the wrong place and scale.
    EXPECT_EQ(placeNow(), "30,40 x3 full");
    host.Window().ToggleFullscreen();
    Drain();
    EXPECT_EQ(placeNow(), "30,40 x3");
}

TEST_F(SdlHostTest, WindowChangesBecomeFocusExposeAndClose) {
    const Uint32 ours = host.Window().Id();
    const struct {
        const char* name;
        std::vector<Uint8> changes;
        Uint32 windowId;
        std::vector<std::string> expected;
    } cases[] = {
        {"focus lost then minimised is one focus out",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED},
         ours,
         {"focus out"}},
        {"restored and focused again",
         {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
         ours,
         {"expose", "focus in"}},
        {"a second focus gain says nothing", {SDL_WINDOWEVENT_FOCUS_GAINED}, ours, {}},
        {"exposes in a row need one frame", {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_EXPOSED}, ours, {"expose"}},
        {"another window's changes are not ours", {SDL_WINDOWEVENT_FOCUS_LOST}, ours + 100, {}},
    };
    // Each row starts from the focus the row before left behind, so the order matters. "A second
    // focus gain" yields nothing only because the row above it has already gained the focus.
    for (const auto& c : cases) {
        for (Uint8 change : c.changes) {
            PushWindow(change, c.windowId);
        }
        EXPECT_EQ(Drain(), c.expected) << c.name;
    }
    // SDL_QUIT carries no window id, so it has to become a close without the check that drops
    // another window's changes.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(Drain(), std::vector<std::string>{"close"});
}

TEST_F(SdlHostTest, ShareLeavesTheTextAndTheCommandThatPlaysTheTokenOnTheClipboard) {
    host.Share("Colvanta, Hard: solved in 3 of 10\n\u25cf\u25cf\u25cb\u00b7", "AB12CD34");
    // SDL hands back a copy that the caller must release with SDL_free. The comparison below is an
    // EXPECT, which goes on after a mismatch, so the copy is freed in either case.
    char* text = SDL_GetClipboardText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text),
              "Colvanta, Hard: solved in 3 of 10\n\u25cf\u25cf\u25cb\u00b7\ncolvanta --challenge AB12CD34");
    SDL_free(text);
    EXPECT_TRUE(Drain().empty()) << "sharing is no event";
}

TEST_F(SdlHostTest, WaitEventEndsAtTheDeadlineAndNotBefore) {
    HostEvent event;
    // The deadline is a point on the host's clock, not a length of time. SetUp has drained the
    // queue, so nothing but the deadline can end this wait.
    const uint64_t deadline = host.Now() + 30;
    EXPECT_FALSE(host.WaitEvent(deadline, event));
    EXPECT_GE(host.Now(), deadline);
}

TEST_F(SdlHostTest, RaiseFromAnotherThreadWakesAWaitingHost) {
    std::thread other([this] {
        SDL_Delay(20);
        host.PostRaise();
    });
    HostEvent event;
    // Far longer than the other thread's delay, so returning before it shows that the raise woke
    // the wait and not that the time ran out.
    const uint64_t deadline = host.Now() + 10000;
    const bool got = host.WaitEvent(deadline, event);
    // Joined before the first ASSERT, because a failing ASSERT returns from the test, and
    // destroying a thread that was never joined ends the whole process.
    other.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(Describe(event), "raise");
    EXPECT_LT(host.Now(), deadline);
}

TEST_F(SdlHostTest, PauseKeepsWhatArrivesForLaterInOrder) {
    // All three events are queued before the pause begins. The pause must still last its full
    // time, and the expose must stay between the two key events, neither lost nor moved to the
    // end.
    PushKey(SDL_KEYDOWN, SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE);
    PushWindow(SDL_WINDOWEVENT_EXPOSED, host.Window().Id());
    PushKey(SDL_KEYUP, SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE);
    const uint64_t before = host.Now();
    host.Pause(40);
    EXPECT_GE(host.Now(), before + 40);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"down 38", "expose", "up 38"}));
}

// A close asked for from outside ends a pause (a timed game's seconds-long one among them), while a
// second start's raise waits for the pause to end; each is handed out after it as a raise, which
// the platform tells apart.
TEST_F(SdlHostTest, ACloseFromAnotherThreadEndsAPauseAndARaiseDoesNot) {
    std::thread raiser([this] {
        SDL_Delay(10);
        host.PostRaise();
    });
    uint64_t before = host.Now();
    host.Pause(60);
    // The join makes certain that the raise has been posted before the queue is drained. The pause
    // alone proves nothing about how far the other thread has got.
    raiser.join();
    EXPECT_GE(host.Now(), before + 60);
    EXPECT_EQ(Drain(), std::vector<std::string>{"raise"});
    std::thread closer([this] {
        SDL_Delay(20);
        host.PostClose();
    });
    before = host.Now();
    // Long enough that only an early end can pass the check below. If the close fails to wake the
    // pause, the test fails once the full time is over instead of hanging.
    host.Pause(60000);
    closer.join();
    EXPECT_LT(host.Now(), before + 60000);
    EXPECT_EQ(Drain(), std::vector<std::string>{"raise"});
}

TEST_F(SdlHostTest, GamepadPluggedInPlaysAndUnpluggedReleasesItsKeys) {
    // SDL's virtual pad stands in for a real one: the same hot-plug and button events. SDL drops
    // pad events while no window has the keyboard, which the window-less driver never grants.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test's own handle to the pad, needed to set its buttons. The host finds the pad by
    // itself, through the hot-plug event handled in the next drain.
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    EXPECT_EQ(Drain(), std::vector<std::string>{});
    // Plugging in is no event for the platform, so the drain above stays empty and the count is
    // the only sign that the host took the pad.
    EXPECT_EQ(host.ControllerCount(), 1U);

    const struct {
        SDL_GameControllerButton button;
        std::string down;
    } presses[] = {
        {SDL_CONTROLLER_BUTTON_A, "down 13"},       {SDL_CONTROLLER_BUTTON_B, "down 27"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "down 38"}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "down 112"},
        {SDL_CONTROLLER_BUTTON_X, "down 120"},      {SDL_CONTROLLER_BUTTON_Y, "down 119"},
    };
    // SDL reports a virtual button when it next updates the pads, which happens during the drain.
    // Setting pressed and released without a drain in between would leave no change to report.
    for (const auto& press : presses) {
        SDL_JoystickSetVirtualButton(pad, press.button, SDL_PRESSED);
        EXPECT_EQ(Drain(), std::vector<std::string>{press.down}) << press.down;
        SDL_JoystickSetVirtualButton(pad, press.button, SDL_RELEASED);
        // Dropping the first four letters of "down 13" leaves " 13", so the expected release reads
        // "up 13".
        EXPECT_EQ(Drain(), std::vector<std::string>{"up" + press.down.substr(4)}) << press.down;
    }
    // Start is no handset key.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    // Start stays held from here on. Since its press gave no key, unplugging the pad must give no
    // release for it either.
    EXPECT_EQ(Drain(), std::vector<std::string>{});

    // Pulled out with the right shoulder held: the soft key comes up, the pad is let go.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_PRESSED);
    EXPECT_EQ(Drain(), std::vector<std::string>{"down 113"});
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    // The test never set the shoulder button to released, so this release comes from the
    // unplugging alone. Without it the platform would take the soft key as held for good.
    EXPECT_EQ(Drain(), std::vector<std::string>{"up 113"});
    EXPECT_EQ(host.ControllerCount(), 0U);
}

// A pattern in which every pixel differs from its neighbours.
std::vector<uint32_t> Pattern() {
    std::vector<uint32_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // Column and row both stay below 256, so each fills one byte and no two pixels are
            // alike. Pixel (10, 20) is 0x0A1482, its last byte being 10 * 3 + 20 * 5 = 130.
            pixels[y * SCREEN_WIDTH + x] = (x << 16) | (y << 8) | ((x * 3 + y * 5) & 0xFF);
        }
    }
    return pixels;
}

// Checks the window shows the pattern at that scale from (left, top), black everywhere else.
void ExpectPatternAt(const std::vector<uint32_t>& shown, int width, int height, int scale, int left, int top) {
    const std::vector<uint32_t> pattern = Pattern();
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = x - left;
            const int sy = y - top;
            // Has to be settled before the division below: integer division rounds toward zero, so
            // at scale 2 the bar pixel at -1 would come out as screen column 0.
            const bool inside = sx >= 0 && sy >= 0 && sx < SCREEN_WIDTH * scale && sy < SCREEN_HEIGHT * scale;
            // With scale 2, left 108 and top 15, window pixel (129, 56) lies at (21, 41) inside
            // the picture and so must show screen pixel (10, 20).
            const uint32_t want = inside ? pattern[(sy / scale) * SCREEN_WIDTH + sx / scale] : 0;
            // The top byte is masked off, as only the three colour bytes count. Each wrong pixel
            // is counted, but only the first five are printed, so a broken picture does not flood
            // the log.
            if ((shown[y * width + x] & 0xFFFFFF) != want && wrong++ < 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << shown[y * width + x]
                              << " instead of " << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(SdlHostTest, ScreenShowsAtAWholeScaleWithCrispPixels) {
    const std::vector<uint32_t> pattern = Pattern();
    host.ShowScreen(ScreenFrame::Picture(pattern.data()));
    std::vector<uint32_t> shown;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(host.Window().ReadPixels(shown, width, height));
    ASSERT_EQ(width, SCREEN_WIDTH * 2);
    ASSERT_EQ(height, SCREEN_HEIGHT * 2);
    ExpectPatternAt(shown, width, height, 2, 0, 0);
}

TEST_F(SdlHostTest, AResizedWindowLetterboxesTheLargestWholeScale) {
    const std::vector<uint32_t> pattern = Pattern();
    // Shown once, before the resize, and not again. The window has to bring the same frame to its
    // new size by itself.
    host.ShowScreen(ScreenFrame::Picture(pattern.data()));
    // Wide enough for 3, tall enough only for 2: scale 2, centred, bars on every side.
    const int newWidth = SCREEN_WIDTH * 3 + 41;
    const int newHeight = SCREEN_HEIGHT * 2 + 31;
    SDL_SetWindowSize(host.Window().Handle(), newWidth, newHeight);
    Drain();
    std::vector<uint32_t> shown;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(host.Window().ReadPixels(shown, width, height));
    ASSERT_EQ(width, newWidth);
    ASSERT_EQ(height, newHeight);
    // The window is 569 by 471 pixels and the picture 352 by 440. The 217 spare columns split into
    // 108 on the left and 109 on the right, the 31 spare rows into 15 above and 16 below.
    ExpectPatternAt(shown, width, height, 2, (newWidth - SCREEN_WIDTH * 2) / 2, (newHeight - SCREEN_HEIGHT * 2) / 2);
}

// The mouse's left button and the first finger are one pointer, in pixels of the handset screen
// whatever the window's size: at scale 2, and letterboxed in a window resized off the scale.
TEST_F(SdlHostTest, MouseAndFingerBecomeOnePointerInScreenPixels) {
    // Window pixels at scale 2: (21, 41) is screen pixel (10, 20).
    PushMouse(SDL_MOUSEMOTION, 5, 5);  // no press: no pointer event
    PushMouse(SDL_MOUSEBUTTONDOWN, 21, 41);
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);                 // a finger while the mouse is down: not another
    PushMouse(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_BUTTON_RIGHT);  // nor the other buttons
    PushMouse(SDL_MOUSEMOTION, 100, 201);
    // Halving gives column 200, which is held at the last one, 175, and a row above the screen,
    // which is held at 0. A drag that began on the screen goes on outside it.
    PushMouse(SDL_MOUSEMOTION, 400, -9);  // dragged off the window: held at the screen's edge
    PushMouse(SDL_MOUSEBUTTONUP, 30, 30, SDL_BUTTON_RIGHT);
    // (351, 439) is the window's last pixel and gives the screen's last, (175, 219). The right
    // button's release just before it must not have ended the press.
    PushMouse(SDL_MOUSEBUTTONUP, 351, 439);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"press 10,20", "move 50,100", "move 175,0", "release 175,219"}));

    // The first finger down is the pointer; a second one, and SDL's mouse copy of a finger, are not.
    PushFinger(SDL_FINGERDOWN, 3, 0.25f, 0.5f);
    PushMouse(SDL_MOUSEBUTTONDOWN, 88, 220, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERDOWN, 4, 0.75f, 0.75f);
    PushFinger(SDL_FINGERMOTION, 4, 0.8f, 0.8f);
    PushFinger(SDL_FINGERMOTION, 3, 0.25f, 0.25f);
    PushFinger(SDL_FINGERUP, 4, 0.8f, 0.8f);
    // A release carries its own position: the finger was last reported at (44, 55) and comes up at
    // (88, 55).
    PushFinger(SDL_FINGERUP, 3, 0.5f, 0.25f);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"press 44,110", "move 44,55", "release 88,55"}));

    // Letterboxed: scale 2 in a window 41 pixels wider and 31 taller, bars on every side.
    SDL_SetWindowSize(host.Window().Handle(), SCREEN_WIDTH * 3 + 41, SCREEN_HEIGHT * 2 + 31);
    Drain();
    const int left = (SCREEN_WIDTH * 3 + 41 - SCREEN_WIDTH * 2) / 2;
    const int top = (SCREEN_HEIGHT * 2 + 31 - SCREEN_HEIGHT * 2) / 2;
    // A press has to start on the picture, unlike a drag, which is held at the edge. These two
    // presses fall on the left and right bars, and their releases must vanish with them.
    PushMouse(SDL_MOUSEBUTTONDOWN, left - 10, top + 10);  // on the bars: nothing
    PushMouse(SDL_MOUSEBUTTONUP, left - 10, top + 10);
    PushMouse(SDL_MOUSEBUTTONDOWN, left + 2 * SCREEN_WIDTH + 4, top + 10);
    PushMouse(SDL_MOUSEBUTTONUP, left + 2 * SCREEN_WIDTH + 4, top + 10);
    PushMouse(SDL_MOUSEBUTTONDOWN, left, top);
    PushMouse(SDL_MOUSEBUTTONUP, left + 2 * 175 + 1, top + 2 * 219 + 1);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"press 0,0", "release 175,219"}));
}

TEST_F(SdlHostTest, TheWheelTurnsWhereTheMouseIs) {
    // No button is down, so this gives no event of its own, but the host remembers the position.
    // Window pixel (100, 200) becomes the (50, 100) of both wheel events.
    PushMouse(SDL_MOUSEMOTION, 100, 200);
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = host.Window().Id();
    event.wheel.y = 2;
    SDL_PushEvent(&event);
    // The event is reused, which is fine because SDL_PushEvent copies it into the queue. The first
    // push had direction zero, the normal one.
    event.wheel.y = 1;
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: the same turn, reversed
    SDL_PushEvent(&event);
    std::vector<std::string> seen = Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"wheel 2 at 50,100", "wheel -1 at 50,100"}));
}

// The window shows a 16-bit frame exactly as the headless host's shot picture has it, in every
// layout and format (SDL's own widening of 5-bit channels would differ in the low bits), also
// when the next frame changes only a few rows or a single pixel.
TEST_F(SdlHostTest, AFrameShowsAsTheShotPictureInEveryLayout) {
    constexpr int PADDED = SCREEN_WIDTH + 8;  // a row pitch with room after each row
    constexpr int FAR = SCREEN_WIDTH * 5;     // rows so far apart that the window converts it whole
    constexpr int PIXELS = FAR * SCREEN_HEIGHT;
    std::vector<uint16_t> block(PIXELS);
    for (int i = 0; i < PIXELS; ++i) {
        // The multiplier is odd, so any 65536 indexes in a row give 65536 different values, and
        // the block has 193600. The unsigned product may wrap without harm, as only its low 16
        // bits are kept.
        block[i] = static_cast<uint16_t>(i * 40503u);  // every 16-bit value comes up
    }
    // Sends the same frame to both hosts and compares them pixel by pixel. A failing ASSERT inside
    // leaves only this lambda, so the remaining layouts still run.
    auto expectShown = [&](const ScreenFrame& frame, const char* step) {
        auto headless = HeadlessHost::FromText("");
        headless->ShowScreen(frame);
        const std::vector<uint32_t> picture = headless->Screen();
        host.ShowScreen(frame);
        std::vector<uint32_t> shown;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(host.Window().ReadPixels(shown, width, height));
        ASSERT_EQ(width, SCREEN_WIDTH * 2);
        int wrong = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                // Takes the top left window pixel of each 2 by 2 square; the other three are left
                // to the scale tests. The wanted value is not masked, so the headless picture must
                // have a zero top byte.
                const uint32_t seen = shown[static_cast<size_t>(2 * y) * width + 2 * x] & 0xFFFFFF;
                const uint32_t want = picture[static_cast<size_t>(y) * SCREEN_WIDTH + x];
                if (seen != want && wrong++ < 3) {
                    ADD_FAILURE() << step << ", step " << frame.xStep << ": pixel " << x << "," << y << " is "
                                  << std::hex << seen << " instead of " << want;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    };
    // Screen pixel (x, y) lies at origin + x * xStep + y * yStep. In the first rotated row, (0, 0)
    // is element 38500 and (175, 219) is element 219. A new layout must keep all four corners
    // inside the block, negative steps included.
    const struct {
        ScreenFrame::Format format;
        ptrdiff_t origin, xStep, yStep;
    } layouts[] = {
        {ScreenFrame::Format::Rgb565, 0, 1, SCREEN_WIDTH},
        {ScreenFrame::Format::Rgb555, 0, 1, SCREEN_WIDTH},
        {ScreenFrame::Format::Rgb565, (SCREEN_WIDTH - 1) * SCREEN_HEIGHT, -SCREEN_HEIGHT, 1},  // rotated
        {ScreenFrame::Format::Rgb565, 0, 1, SCREEN_WIDTH},
        {ScreenFrame::Format::Rgb565, SCREEN_HEIGHT - 1, SCREEN_HEIGHT, -1},  // rotated the other way
        {ScreenFrame::Format::Rgb555, 0, 1, PADDED},
        {ScreenFrame::Format::Rgb565, 0, 1, FAR},
        {ScreenFrame::Format::Rgb565, (SCREEN_WIDTH - 1) + (SCREEN_HEIGHT - 1) * PADDED, -1, -PADDED},  // upside down
    };
    // The changes made for one layout stay in the block for the next. That does no harm, because
    // the expected picture is made anew from the same memory each time.
    for (const auto& layout : layouts) {
        const ScreenFrame frame{layout.format, block.data() + layout.origin, layout.xStep, layout.yStep};
        expectShown(frame, "whole frame");
        // A few rows change, then one pixel of the last row.
        for (int y : {5, 6, 7, 120}) {
            for (int x = 0; x < SCREEN_WIDTH; x += 3) {
                // Flipping bits with a non-zero mask always gives a different value. The frame
                // keeps its address and steps, so a window that judged by those alone would miss
                // the change and show the old rows.
                block[layout.origin + x * layout.xStep + y * layout.yStep] ^= 0x5A5A;
            }
        }
        expectShown(frame, "rows changed");
        // The last column of the last row, where a search for changed pixels that stops one short
        // would miss it.
        block[layout.origin + (SCREEN_WIDTH - 1) * layout.xStep + (SCREEN_HEIGHT - 1) * layout.yStep] ^= 0x0021;
        expectShown(frame, "one pixel changed");
    }
}

TEST(SdlHostScale, LargestWholeScaleThatFitsTheDesktop) {
    const struct {
        int width, height, expected;
    } cases[] = {
        {1920, 1080, 4},                                 // height decides: (1080 - title bar) / 220
        {1280, 1024, 4}, {800, 600, 2}, {500, 2000, 2},  // width decides
        {100, 100, 1},                                   // never below 1
    };
    // For 800 by 600 the width holds four screens of 176 and the height two of 220, so 2 wins. For
    // 500 by 2000 the width holds only two, and for 100 by 100 not even one fits, which is raised
    // to 1.
    for (const auto& c : cases) {
        EXPECT_EQ(SdlWindow::FittingScale(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

// Sets environment variables for a scope and puts the old values back.
class ScopedEnvironment {
public:
    // A null value removes the variable. The same name may be set more than once in a scope, as
    // each call saves what it found.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before the change, since setenv or unsetenv may make the pointer
        // from getenv invalid.
        saved.push_back({name, old != nullptr, old != nullptr ? old : ""});
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // Goes backwards so that the oldest value wins. If a variable holding "a" was set to "b"
        // and then to "c", the saved values are "a" and "b"; undoing "b" first ends at "a".
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->had) {
                setenv(it->name.c_str(), it->value.c_str(), 1);
            } else {
                unsetenv(it->name.c_str());
            }
        }
    }

private:
    struct Saved {
        std::string name;
        // Tells a variable that was unset from one that was set to an empty text; the saved value
        // is empty in both cases.
        bool had;
        std::string value;
    };
    std::vector<Saved> saved;
};

TEST(SdlHostOpen, NoDisplayIsOneClearLineAndNoHost) {
    const struct {
        const char* name;
        const char* driver;  // SDL_VIDEODRIVER, null: unset
    } cases[] = {
        {"a driver that does not exist", "no-such-display"},
        // SDL would fall back to a window in memory only: no use to a player.
        {"no display at all", nullptr},
    };
    for (const auto& c : cases) {
        // Made anew for each row and declared before the host, so it is destroyed last: the old
        // values come back only after anything the row opened is gone.
        ScopedEnvironment environment;
        environment.Set("SDL_VIDEODRIVER", c.driver);
        // Both display variables are removed in each row, so the outcome does not depend on
        // whether the machine running the tests has a desktop.
        environment.Set("DISPLAY", nullptr);
        environment.Set("WAYLAND_DISPLAY", nullptr);
        std::string error;
        std::unique_ptr<Host> host = CreateSdlHost(SdlHostOptions{}, error);
        EXPECT_EQ(host, nullptr) << c.name;
        // The reason must come back in the error text, and on a single line, so that it can be
        // printed as one message.
        EXPECT_NE(error.find("cannot open a window"), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
