// The window system as the program meets it: message order, paints only when idle, sent messages
// inside handlers, focus and host events, destruction, window lookup, texts and the per-message
// registry flush.
#include <gtest/gtest.h>

#include "platform/core_test_fixture.h"
#include "platform/registry.h"
#include "platform/timer.h"
#include "platform/trace.h"

namespace {

using Log = std::vector<std::string>;

// The order goes by kind, not by arrival: the paint has been owed since ShowWindow and the timer
// was due before anything was posted, yet both come after the quit, which was itself asked for
// last.
TEST(WindowManagerTest, HandsOutPostedThenQuitThenTimerThenPaint) {
    CoreFixture core;
    HWND main = core.MakeWindow("main");
    ShowWindow(main, SW_SHOW);
    SetTimer(main, 7, 10, nullptr);
    // Moves the clock past the timer's 10 ms, so the timer is already due when the first message
    // is posted.
    Sleep(20);
    PostMessageW(main, WM_USER + 1, 1, 0);
    PostMessageW(main, WM_USER + 2, 2, 0);
    PostQuitMessage(5);

    MSG message = {};
    std::vector<std::pair<UINT, WPARAM>> got;
    for (int i = 0; i < 5; ++i) {
        BOOL result = PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
        ASSERT_TRUE(result);
        got.push_back({message.message, message.wParam});
    }
    std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_USER + 1, 1}, {WM_USER + 2, 2}, {WM_QUIT, 5}, {WM_TIMER, 7}, {WM_PAINT, 0}};
    EXPECT_EQ(got, expected);
    // The paint went out once although the procedure never validated the window, and the timer
    // is not due again yet: nothing is left.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

// The window needs painting from the start, but the handler of the first message posts a second,
// and that goes out first too. WM_USER is 1024, so the two appear in the log as 1025 and 1026.
TEST(WindowManagerTest, PaintWaitsForMessagesPostedByHandlers) {
    CoreFixture core;
    HWND main = core.MakeWindow("main");
    core.quitOnDestroy = main;
    ShowWindow(main, SW_SHOW);
    // Drops the entries of creating and showing the window, so the log compared below starts with
    // the loop.
    core.log.clear();
    PostMessageW(main, WM_USER + 1, 0, 0);
    core.onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER + 1) {
            PostMessageW(window, WM_USER + 2, 0, 0);
        }
        return std::nullopt;
    };
    core.RunLoop();  // the script is empty: its end closes the window
    Log expected = {"main:1025:0", "main:1026:0", "main:paint", "main:close", "main:destroy"};
    EXPECT_EQ(core.log, expected);
}

// Being invalid is not enough for a paint; the window must be visible as well. Once it is shown
// the paint comes out.
TEST(WindowManagerTest, HiddenWindowsAreNotPaintedUntilShown) {
    CoreFixture core;
    HWND main = core.MakeWindow("main");
    InvalidateRect(main, nullptr, FALSE);
    MSG message = {};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    ShowWindow(main, SW_SHOW);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_PAINT);
    // The paint just taken did not go through BeginPaint, so the window is made invalid again to
    // show that BeginPaint alone withdraws a paint that is owed.
    InvalidateRect(main, nullptr, FALSE);
    BeginPaint(main, nullptr);  // validates, as the program's paint handler does
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

// The main window's first handler posts 1026, then sends 1029 to the other window, which sends
// 1030 back to main. That returns 2, the other window adds 40, and main notes the answer 42. Only
// when all of these have returned does the posted 1026 get its turn, although it was posted before
// either send.
TEST(WindowManagerTest, SentMessageRunsInsideTheHandlerBeforeAnythingQueued) {
    CoreFixture core;
    HWND main = core.MakeWindow("main");
    HWND other = core.MakeWindow("other");
    core.quitOnDestroy = main;
    core.log.clear();
    core.onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == main && message == WM_USER + 1) {
            PostMessageW(main, WM_USER + 2, 0, 0);
            LRESULT answer = SendMessageW(other, WM_USER + 5, 0, 0);
            core.log.push_back("main:answer:" + std::to_string(answer));
            return 0;
        }
        if (window == other && message == WM_USER + 5) {
            // A send from inside a sent message is synchronous too.
            return SendMessageW(main, WM_USER + 6, 0, 0) + 40;
        }
        if (window == main && message == WM_USER + 6) {
            return 2;
        }
        return std::nullopt;
    };
    PostMessageW(main, WM_USER + 1, 0, 0);
    core.RunLoop();
    Log expected = {"main:1025:0", "other:1029:0", "main:1030:0", "main:answer:42",
                    "main:1026:0", "main:close",   "main:destroy"};
    EXPECT_EQ(core.log, expected);
}

// The log shows virtual key codes and characters by number: 38 is VK_UP, 55 is the key 7, and 97
// and 98 are a and b. A key press in the script gives a down and an up, while typed text gives
// only characters.
TEST(WindowManagerTest, HostEventsBecomeMessagesForTheFocusAndTheMainWindow) {
    CoreFixture core({.script = "key UP\ntype ab\nfocus out\nfocus out\nfocus in\nkey 7\nclose\n"});
    HWND main = core.MakeWindow("main");
    core.quitOnDestroy = main;
    ShowWindow(main, SW_SHOW);  // showing the main window gives it the focus
    // The child takes the focus from the main window, so that the two can be told apart: with the
    // focus still on main, every event would land in the same place.
    HWND field = core.MakeWindow("field", WS_CHILD, main, 12);
    SetFocus(field);
    EXPECT_EQ(core.log, (Log{"main:create", "main:setfocus", "field:create", "main:killfocus", "field:setfocus"}));
    core.log.clear();

    core.RunLoop();
    // Keys and characters reach the focused control; focus changes and the close button reach the
    // main window; the second "focus out" is the same loss and adds nothing.
    Log expected = {"main:paint",     "field:keydown:38", "field:keyup:38", "field:char:97",
                    "field:char:98",  "main:killfocus",   "main:setfocus",  "field:keydown:55",
                    "field:keyup:55", "main:close",       "main:destroy",   "field:destroy"};
    EXPECT_EQ(core.log, expected);
}

// The box covers rows 100 to 159. The drag starts at row 101 inside it and moves one row at a
// time: 100 is still inside, 99 is above it, and both moves and the release go to the box all the
// same. The points in the log are those of the screen: 10,101, not 10,1 as counted from the box's
// corner.
TEST(WindowManagerTest, APressGoesToTheWindowUnderItAndItsMovesAndReleaseFollow) {
    // A box over the middle band of the screen, shown over the main window, as a dialog is.
    CoreFixture core({.script = "drag 10 101 10 99\ntap 10 50\ntap 175 219\nclose\n"});
    HWND main = core.MakeWindow("main");
    core.quitOnDestroy = main;
    // The main window gets the whole screen, so that a tap anywhere outside the box, even at
    // 175,219, has a window under it.
    MoveWindow(main, 0, 0, 176, 220, FALSE);
    ShowWindow(main, SW_SHOW);
    HWND box = core.MakeWindow("box", WS_POPUP, main);
    MoveWindow(box, 0, 100, 176, 60, FALSE);
    ShowWindow(box, SW_SHOW);
    core.log.clear();
    core.RunLoop();
    Log pointer;
    // Keeps the pointer entries alone; paints, focus changes and the closing are logged between
    // them and are not what is tested here.
    for (const std::string& entry : core.log) {
        if (entry.find(":press") != std::string::npos || entry.find(":move") != std::string::npos ||
            entry.find(":release") != std::string::npos) {
            pointer.push_back(entry);
        }
    }
    // The drag leaves the box and stays with it; the taps outside it reach the main window, the
    // last at the screen's far corner.
    Log expected = {"box:press:10,101", "box:move:10,100",    "box:move:10,99",     "box:release:10,99",
                    "main:press:10,50", "main:release:10,50", "main:press:175,219", "main:release:175,219"};
    EXPECT_EQ(pointer, expected);
}

// Losing the focus to another program must not forget which control had it. If the main window
// kept it on return, a player typing into a field would have to select the field again.
TEST(WindowManagerTest, FocusComesBackToTheControlThatHadIt) {
    CoreFixture core({.script = "focus out\nfocus in\nkey 1\nclose\n"});
    HWND main = core.MakeWindow("main");
    core.quitOnDestroy = main;
    ShowWindow(main, SW_SHOW);
    HWND field = core.MakeWindow("field", WS_CHILD, main, 12);
    SetFocus(field);
    // Read inside the key handler, since the windows are gone when the loop returns. It starts as
    // null, so the test also fails if the key never arrives.
    HWND focusAtKey = nullptr;
    core.onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN) {
            focusAtKey = GetFocus();
            EXPECT_EQ(window, field);
        }
        return std::nullopt;
    };
    core.RunLoop();
    EXPECT_EQ(focusAtKey, field);
}

// The dialog is made without WS_CHILD, so the window passed as its parent only leads to its owner,
// the top-level window above child. Owned windows go while their owner still exists; children go
// after their parent has had its WM_DESTROY, from the outside inwards.
TEST(WindowManagerTest, DestroyGoesOwnedFirstThenSelfThenChildren) {
    CoreFixture core;
    HWND main = core.MakeWindow("main");
    HWND child = core.MakeWindow("child", WS_CHILD, main, 3);
    HWND grandchild = core.MakeWindow("grandchild", WS_CHILD, child, 4);
    HWND dialog = core.MakeWindow("dialog", 0, child);  // owned by child's top-level window: main
    EXPECT_EQ(GetParent(dialog), main);
    // A timer on the window itself and one on a grandchild, with the focus there too: destruction
    // has to clean up for every window under main, not only for the one named in the call.
    SetTimer(main, 1, 100, nullptr);
    SetTimer(grandchild, 2, 100, nullptr);
    SetFocus(grandchild);
    core.log.clear();

    EXPECT_TRUE(DestroyWindow(main));
    EXPECT_EQ(core.log, (Log{"dialog:destroy", "main:destroy", "child:destroy", "grandchild:destroy"}));
    for (HWND window : {main, child, grandchild, dialog}) {
        EXPECT_FALSE(IsWindow(window));
    }
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(core.Windows().Timers().Count(), 0u);
    // The handle is dead from here on: posting and destroying report failure, and sending answers
    // 0.
    EXPECT_FALSE(PostMessageW(main, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(main));
    EXPECT_EQ(SendMessageW(main, WM_USER, 0, 0), 0);
}

TEST(WindowManagerTest, DestroyFromInsideItsOwnDestroyIsRefused) {
    CoreFixture core;
    HWND main = core.MakeWindow("main");
    // Starts as TRUE, so the check at the end also fails if WM_DESTROY was never delivered.
    BOOL again = TRUE;
    core.onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY) {
            again = DestroyWindow(window);
        }
        return std::nullopt;
    };
    // The outer call still succeeds: the refusal concerns only the nested one, which would
    // otherwise start the same destruction a second time.
    EXPECT_TRUE(DestroyWindow(main));
    EXPECT_FALSE(again);
}

// A procedure that answers -1 to WM_CREATE turns its window down. The caller gets null, and the
// half-made window must not be found by its title afterwards.
TEST(WindowManagerTest, CreationRefusedByItsProcedureLeavesNoWindow) {
    CoreFixture core;
    core.onMessage = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return message == WM_CREATE ? std::optional<LRESULT>(-1) : std::nullopt;
    };
    EXPECT_EQ(core.MakeWindow("refused"), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, u"refused"), nullptr);
    // The other two refusals come before any window exists: a class that nobody registered, and a
    // WS_CHILD window without a parent.
    EXPECT_EQ(CreateWindowExW(0, u"No.Such.Class", u"x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    // A child needs a parent that exists.
    EXPECT_EQ(
        CreateWindowExW(0, CoreFixture::CLASS_NAME, u"x", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

// Null for the class or the title matches anything, while a name that is given has to match: the
// right title under a foreign class finds nothing. A destroyed window drops out of the search at
// once.
TEST(WindowManagerTest, FindsTopLevelWindowsByClassAndTitle) {
    CoreFixture core;
    HWND main = core.MakeWindow("Colvanta");
    HWND child = core.MakeWindow("Inner", WS_CHILD, main, 1);
    EXPECT_EQ(FindWindowW(CoreFixture::CLASS_NAME, u"Colvanta"), main);
    EXPECT_EQ(FindWindowW(nullptr, u"Colvanta"), main);
    EXPECT_EQ(FindWindowW(CoreFixture::CLASS_NAME, nullptr), main);
    EXPECT_EQ(FindWindowW(u"Other.Class", u"Colvanta"), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, u"Inner"), nullptr) << "child windows are not top-level";
    EXPECT_NE(child, nullptr);
    DestroyWindow(main);
    EXPECT_EQ(FindWindowW(CoreFixture::CLASS_NAME, u"Colvanta"), nullptr);
}

TEST(WindowManagerTest, RegisteringAClassTwiceIsRefused) {
    CoreFixture core;
    // The fixture has registered this name already, so a second registration under it must return
    // 0, the failure value. A class without a name is refused in the same way.
    WNDCLASSW again = {};
    again.lpszClassName = CoreFixture::CLASS_NAME;
    EXPECT_EQ(RegisterClassW(&again), 0);
    WNDCLASSW unnamed = {};
    EXPECT_EQ(RegisterClassW(&unnamed), 0);
}

TEST(WindowManagerTest, TextsAndControlsById) {
    CoreFixture core;
    HWND dialog = core.MakeWindow("dialog");
    HWND field = core.MakeWindow("field", WS_CHILD, dialog, 1012);
    HWND inner = core.MakeWindow("inner", WS_CHILD, field, 7);
    EXPECT_EQ(GetDlgItem(dialog, 1012), field);
    EXPECT_EQ(GetDlgItem(dialog, 7), nullptr) << "only direct children are a dialog's items";
    EXPECT_EQ(GetDlgItem(field, 7), inner);

    EXPECT_TRUE(SetWindowTextW(field, u"Player"));
    // Filled with x, so a missing terminator would show. Of "Player" only three letters fit into
    // four places, because the last is kept for the terminating zero, which the returned length
    // does not count.
    WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(GetWindowTextW(field, buffer, 4), 3);
    EXPECT_EQ(std::u16string(buffer), u"Pla");
    WCHAR whole[16] = {};
    EXPECT_EQ(GetWindowTextW(field, whole, 16), 6);
    EXPECT_EQ(std::u16string(whole), u"Player");
    // With no room at all nothing can be copied, not even the terminator, and the length returned
    // is 0.
    EXPECT_EQ(GetWindowTextW(field, whole, 0), 0);
    // A null text empties the window's text; it does not leave the old one in place.
    EXPECT_TRUE(SetWindowTextW(field, nullptr));
    EXPECT_EQ(GetWindowTextW(field, whole, 16), 0);
}

TEST(WindowManagerTest, SubclassedProcedureGetsTheMessages) {
    CoreFixture core;
    HWND main = core.MakeWindow("main");
    // Static because a window procedure is a plain function pointer and the lambda may not
    // capture; set to 0 again for repeated runs.
    static int seen = 0;
    seen = 0;
    auto counting = [](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_USER) {
            ++seen;
        }
        return 9;
    };
    // The unary plus turns the lambda into a function pointer, since reinterpret_cast does not
    // take the lambda object itself. The procedure replaced is handed back, as a subclass needs it
    // to pass messages on.
    LONG_PTR previous = SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+counting));
    EXPECT_NE(previous, 0);
    // The 9 can only come from the new procedure, so the answer shows who handled the message, not
    // just that it was counted.
    EXPECT_EQ(SendMessageW(main, WM_USER, 0, 0), 9);
    EXPECT_EQ(seen, 1);
    SetWindowLongPtrW(main, GWLP_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtrW(main, GWLP_USERDATA), 1234);
}

// The write is held in memory while the handler runs and saved when dispatching returns. A handler
// that sets many values thus costs one save, and the file never shows a message's changes half
// done.
TEST(WindowManagerTest, RegistryWritesOfAMessageReachTheDiskWhenItsHandlerReturns) {
    CoreFixture core;
    HWND main = core.MakeWindow("main");
    std::string file = core.Home() + "/registry.reg";
    // Starts as true, so the test fails if the handler never ran or never looked at the file.
    bool onDiskInsideHandler = true;
    core.onMessage = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER) {
            HKEY key = nullptr;
            RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test", 0, nullptr, 0, 0, nullptr, &key, nullptr);
            DWORD level = 3;
            RegSetValueExW(key, u"Level", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&level), sizeof level);
            // Looks at the file right after the value was set, with the handler still running.
            onDiskInsideHandler = TempFolder::ReadAll(file).find("\"Level\"") != std::string::npos;
            return 0;
        }
        return std::nullopt;
    };
    PostMessageW(main, WM_USER, 0, 0);
    MSG message = {};
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    DispatchMessageW(&message);
    EXPECT_FALSE(onDiskInsideHandler);
    // The number 3 stands in the file as eight hexadecimal digits.
    EXPECT_NE(TempFolder::ReadAll(file).find("\"Level\"=dword:00000003"), std::string::npos);
}

// The request comes in as a host event and is carried out by the loop, once. The trace gives it
// the time 0, since no wait came before it.
TEST(WindowManagerTest, RaiseRequestBringsTheWindowForwardAndIsTraced) {
    CoreFixture core({.script = "close\n"});
    HWND main = core.MakeWindow("main");
    core.quitOnDestroy = main;
    core.GetHost().PostRaise();
    core.RunLoop();
    EXPECT_EQ(core.GetHost().BringToFrontCalls(), 1);
    EXPECT_EQ(core.TraceLines(), (Log{"0 raise"}));
}

TEST(WindowManagerTest, CloseRequestFromAnotherThreadClosesInsteadOfRaising) {
    CoreFixture core({.script = "wait 100000\n"});
    HWND main = core.MakeWindow("main");
    core.quitOnDestroy = main;
    // The request comes from another thread but is finished before the loop begins, so the result
    // does not depend on timing. The loop has to notice it before it takes the script's wait of
    // 100000 ms, and the clock still at 0 proves that it did.
    std::thread signal([&] { core.Windows().RequestClose(); });
    signal.join();
    core.RunLoop();
    EXPECT_EQ(core.GetHost().BringToFrontCalls(), 0);
    EXPECT_EQ(core.Trace(), "");
    EXPECT_EQ(core.GetHost().Now(), 0u) << "the close came before the wait was read";
}

// A program may pass a handle with its lowest bit set as a flag. The bit must be taken off before
// the window is looked up, and this needs handles whose own lowest bit is clear.
TEST(WindowManagerTest, SetForegroundStripsTheOwnedWindowsBit) {
    CoreFixture core;
    HWND main = core.MakeWindow("main");
    auto withBit = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(main) | 1);
    EXPECT_TRUE(SetForegroundWindow(withBit));
    EXPECT_EQ(core.GetHost().BringToFrontCalls(), 1);
    DestroyWindow(main);
    // Taking the bit off does not replace the check that the window exists: after its destruction
    // the same value is refused.
    EXPECT_FALSE(SetForegroundWindow(withBit));
}

// No fixture is made here, so the calls run with no platform behind them. Each must return its own
// failure value instead of reaching for an object that is not there. GetMessageW answers -1 and
// not 0, because 0 would mean that WM_QUIT had arrived.
TEST(WindowManagerTest, FreeFunctionsWithoutAPlatformFail) {
    // If a platform were still alive from elsewhere, the results below would say nothing, so the
    // test stops at once.
    ASSERT_FALSE(Platform::Exists());
    MSG message = {};
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), -1);
    EXPECT_FALSE(PostMessageW(nullptr, WM_USER, 0, 0));
    EXPECT_EQ(SetTimer(nullptr, 1, 10, nullptr), 0u);
    EXPECT_EQ(FindWindowW(nullptr, nullptr), nullptr);
}

}  // namespace
