// The modal dialog machinery as a dialog procedure meets it: the loop and its result, the focus of
// the window behind, the soft keys and Back, the program closing under a dialog, scrolling, and
// the picture on the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "platform/window_manager.h"
#include "support/dialog_fixture.h"

namespace {

constexpr UINT HELP_BAR = 151;   // "Done" (40032), then an unlabelled key (40045)
constexpr UINT ABOUT_BAR = 153;  // "Cancel" (40032) alone
constexpr uint32_t PAGE = 0xFFFFFF;

// A page with a caption, a text and an edit field that takes the focus.
const char SMALL[] =
    "DIALOG 900\nSIZE 100 60\nSTYLE 0x80C00000\nCAPTION \"Title\"\nFONT 9 \"Nina\"\n"
    "CONTROL LTEXT 5 4 4 80 8 0x50000000 \"Hello there\"\n"
    "CONTROL EDIT 6 4 40 80 12 0x50010000 \"abc\"\n";

// A page with nothing that takes the focus.
const char PLAIN[] =
    "DIALOG 903\nSIZE 100 60\nSTYLE 0x80C00000\nCAPTION \"Plain\"\nFONT 9 \"Nina\"\n"
    "CONTROL LTEXT 5 4 4 80 8 0x50000000 \"Hello there\"\n";

// A page much taller than the screen, with a text at its very bottom.
const char TALL[] =
    "DIALOG 901\nSIZE 100 400\nSTYLE 0x80E00000\nCAPTION \"Tall\"\nFONT 9 \"Nina\"\n"
    "CONTROL LTEXT 7 4 0 80 8 0x50000000 \"Top line\"\n"
    "CONTROL LTEXT 8 4 390 80 8 0x50000000 \"Bottom line\"\n";

// The same page without WS_VSCROLL.
const char TALL_FIXED[] =
    "DIALOG 902\nSIZE 100 400\nSTYLE 0x80C00000\nFONT 9 \"Nina\"\n"
    "CONTROL LTEXT 8 4 390 80 8 0x50000000 \"Bottom line\"\n";

// The 140 x 104 keypad picture in a box far too small for it, too near the right edge to fit,
// with a text above it, one beside it and one below it.
const char PICTURE[] =
    "DIALOG 904\nSIZE 100 120\nSTYLE 0x80C00000\nCAPTION \"Picture\"\nFONT 9 \"Nina\"\n"
    "CONTROL LTEXT 11 4 0 50 8 0x50000000 \"Above\"\n"
    "CONTROL BITMAP 10 60 10 20 10 0x5000000E 158\n"
    "CONTROL LTEXT 12 4 12 30 8 0x50000000 \"Beside\"\n"
    "CONTROL LTEXT 13 4 30 50 8 0x50000000 \"Below\"\n";

// What the dialog procedure heard, and how it answers.
struct Recorder {
    UINT bar = 0;               // soft-key bar made in WM_INITDIALOG, 0 for none
    bool overrideBack = false;  // Back taken over as the high-score dialog does
    int endOn = -1;             // a command that ends the dialog with itself as the result
    std::vector<std::string> log;
};
Recorder* recorder = nullptr;

std::string Hex(LPARAM value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(value));
    return text;
}

BOOL RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Recorder& r = *recorder;
    switch (message) {
        case WM_INITDIALOG: {
            r.log.push_back("init:" + std::to_string(lParam));
            SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN};
            EXPECT_TRUE(SHInitDialog(&info));
            if (r.bar != 0) {
                SHMENUBARINFO bar{};
                bar.cbSize = 36;
                bar.hwndParent = dialog;
                bar.nToolBarId = r.bar;
                EXPECT_TRUE(SHCreateMenuBar(&bar));
                if (r.overrideBack) {
                    SendMessageW(bar.hwndMB, SHCMBM_OVERRIDEKEY, VK_ESCAPE, 0x00030003);
                }
            }
            return TRUE;
        }
        case WM_COMMAND:
            r.log.push_back("command:" + std::to_string(LOWORD(wParam)));
            if (LOWORD(wParam) == r.endOn) {
                EndDialog(dialog, r.endOn);
                return TRUE;
            }
            return FALSE;
        case WM_HOTKEY:
            r.log.push_back("hotkey:" + Hex(lParam));
            return FALSE;
        case WM_CLOSE:
            r.log.push_back("close");
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

// A plain window standing for the program's main window: it logs its focus, closes and paints.
std::vector<std::string>* mainLog = nullptr;
LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (mainLog != nullptr) {
        if (message == WM_SETFOCUS) {
            mainLog->push_back("setfocus");
        } else if (message == WM_KILLFOCUS) {
            mainLog->push_back("killfocus");
        } else if (message == WM_CLOSE) {
            mainLog->push_back("close");
            return 0;
        } else if (message == WM_KEYDOWN) {
            mainLog->push_back("key");
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// What a dialog procedure heard from the steps in a platform of its own, after its opening and
// before the close that the end of the steps brings to every run.
template <typename Steps>
std::vector<std::string> HeardIn(const char* page, UINT bar, bool overrideBack, Steps steps) {
    DialogFixture fixture;
    Recorder each;
    each.bar = bar;
    each.overrideBack = overrideBack;
    Recorder* before = recorder;
    recorder = &each;
    steps(fixture.host);
    DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(page), nullptr, RecordingProc, 0);
    recorder = before;
    std::vector<std::string> heard(each.log.begin() + 1, each.log.end());
    EXPECT_FALSE(heard.empty());
    if (!heard.empty()) {
        EXPECT_EQ(heard.back(), "close");
        heard.pop_back();
    }
    return heard;
}

class DialogManagerTest : public ::testing::Test {
protected:
    DialogManagerTest() {
        recorder = &r;
        mainLog = &mainEvents;
    }
    ~DialogManagerTest() override {
        recorder = nullptr;
        mainLog = nullptr;
    }

    HWND MakeMain() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = MainProc;
        windowClass.lpszClassName = u"Test.Main";
        RegisterClassW(&windowClass);
        HWND main =
            CreateWindowExW(0, u"Test.Main", u"main", WS_VISIBLE, 0, 0, 176, 220, nullptr, nullptr, nullptr, nullptr);
        SetFocus(main);
        mainEvents.clear();
        return main;
    }

    INT_PTR Run(const char* text, HWND owner = nullptr, LPARAM param = 0) {
        return DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(text), owner, RecordingProc, param);
    }

    HWND Item(int id) { return GetDlgItem(f.Dialogs().ActiveDialog(), id); }

    DialogFixture f;
    Recorder r;
    std::vector<std::string> mainEvents;
};

TEST_F(DialogManagerTest, RunsUntilEndDialogAndAnswersItsResult) {
    r.endOn = IDOK;
    f.host.Key(VK_F8);      // a key the dialog does not use
    f.host.Key(VK_RETURN);  // the action key is OK
    const INT_PTR result = Run(PLAIN, nullptr, 4321);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(r.log, (std::vector<std::string>{"init:4321", "command:1"}));
    EXPECT_EQ(f.TraceLines("dialog"), (std::vector<std::string>{"dialog 903 open", "dialog 903 close 1"}));
    EXPECT_EQ(f.Dialogs().ActiveDialog(), nullptr);
}

// Most runs show no dialog: the platform reads the dialog face when the first one needs it.
TEST_F(DialogManagerTest, TheFaceIsReadWhenTheFirstDialogNeedsIt) {
    EXPECT_FALSE(f.Dialogs().Text().Loaded());
    f.host.Check([&] { EXPECT_TRUE(f.Dialogs().Text().Loaded()); });
    r.endOn = IDOK;
    f.host.Key(VK_RETURN);
    EXPECT_EQ(Run(PLAIN), IDOK);
    EXPECT_EQ(f.Dialogs().Text().LineHeight(), 11);
}

TEST_F(DialogManagerTest, RefusesWhatIsNotATemplate) {
    EXPECT_EQ(Run("SIZE 10 10\n"), -1);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(SMALL), nullptr, nullptr, 0), -1);
    EXPECT_EQ(Run(SMALL, reinterpret_cast<HWND>(0x1234)), -1);  // an owner that is no window
    EXPECT_TRUE(r.log.empty());
    EXPECT_TRUE(f.TraceLines("dialog").empty());
}

TEST_F(DialogManagerTest, TheWindowBehindLosesTheFocusAndGetsItBack) {
    HWND main = MakeMain();
    f.host.Check([&] {
        // The field, the first control that takes the focus, has it; the window behind heard so.
        EXPECT_EQ(GetFocus(), Item(6));
        EXPECT_EQ(mainEvents, (std::vector<std::string>{"killfocus"}));
    });
    // The screen's focus leaves and returns while the dialog is up: that concerns the dialog, not
    // the window behind (which would repaint itself over the dialog).
    f.host.Event(HostEvent::Kind::FocusOut);
    f.host.Check([&] {
        // The field no longer shows its caret; the window behind heard nothing.
        EXPECT_EQ(mainEvents, (std::vector<std::string>{"killfocus"}));
        EXPECT_FALSE(f.Dialogs().ShowsCaret(Item(6)));
    });
    f.host.Event(HostEvent::Kind::FocusIn);
    f.host.Check([&] {
        EXPECT_EQ(mainEvents, (std::vector<std::string>{"killfocus"}));
        EXPECT_EQ(GetFocus(), Item(6));
        EXPECT_TRUE(f.Dialogs().ShowsCaret(Item(6)));
    });
    f.host.Key(VK_LEFT);  // keys go to the dialog, not to the window behind
    r.endOn = IDCANCEL;
    f.host.Key(VK_ESCAPE);
    EXPECT_EQ(Run(SMALL, main), IDCANCEL);
    EXPECT_EQ(mainEvents, (std::vector<std::string>{"killfocus", "setfocus"}));
    EXPECT_EQ(GetFocus(), main);
    EXPECT_TRUE(f.GetPlatform().Windows().NeedsPaint(main));
}

// The host hears once when typing starts and once when it stops: when the focus comes to a field
// that takes typing, when the screen's focus leaves and returns, and when the dialog closes.
TEST_F(DialogManagerTest, TheHostHearsWhenTypingStartsAndStops) {
    // The same field read-only: nothing to type into.
    const std::string readOnly = std::string(SMALL).replace(std::string(SMALL).find("0x50010000"), 10, "0x50010800");
    const struct {
        const char* what;
        std::string page;
        std::vector<bool> whileOpen;  // after the focus left and came back
        std::vector<bool> afterClose;
    } cases[] = {
        {"a field", SMALL, {true, false, true}, {true, false, true, false}},
        {"no field", PLAIN, {}, {}},
        {"a read-only field", readOnly, {}, {}},
    };
    for (const auto& c : cases) {
        DialogFixture fixture;
        fixture.host.Event(HostEvent::Kind::FocusOut);
        fixture.host.Check([&] { EXPECT_EQ(fixture.host.TextInputTold().size(), c.whileOpen.empty() ? 0u : 2u); });
        fixture.host.Event(HostEvent::Kind::FocusIn);
        fixture.host.Check([&] { EXPECT_EQ(fixture.host.TextInputTold(), c.whileOpen) << c.what; });
        fixture.host.Key(VK_F8);  // a key the dialog does not use changes nothing
        r.endOn = IDCANCEL;
        fixture.host.Key(VK_ESCAPE);
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(c.page.c_str()), nullptr,
                                          RecordingProc, 0),
                  IDCANCEL)
            << c.what;
        EXPECT_EQ(fixture.host.TextInputTold(), c.afterClose) << c.what;
    }
}

TEST_F(DialogManagerTest, SoftKeysBackAndActionGiveTheirCommands) {
    const struct {
        const char* what;
        const char* page;
        UINT bar;
        bool overrideBack;
        UINT key;
        std::vector<std::string> heard;
    } cases[] = {
        {"left soft key", PLAIN, HELP_BAR, false, VK_F1, {"command:40032"}},
        {"right soft key", PLAIN, HELP_BAR, false, VK_F2, {"command:40045"}},
        {"a bar with one key", PLAIN, ABOUT_BAR, false, VK_F2, {}},
        {"no bar", PLAIN, 0, false, VK_F1, {}},
        {"Back is Cancel", PLAIN, HELP_BAR, false, VK_ESCAPE, {"command:2"}},
        {"Back taken over", PLAIN, HELP_BAR, true, VK_ESCAPE, {"hotkey:1b0000", "hotkey:1b1000"}},
        {"action", PLAIN, 0, false, VK_RETURN, {"command:1"}},
        {"action in a field being typed into", SMALL, 0, false, VK_RETURN, {}},
        {"soft key from a field", SMALL, HELP_BAR, false, VK_F1, {"command:40032"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeardIn(c.page, c.bar, c.overrideBack, [&](StepHost& host) { host.Key(c.key); }), c.heard) << c.what;
    }
}

// The soft-key labels are buttons: a tap that goes down and lets go on the same half of the bar
// gives its command, anything else gives none.
TEST_F(DialogManagerTest, TappingASoftKeyLabelGivesItsCommand) {
    const RECT left = f.Dialogs().SoftKeyRect(0);
    const RECT right = f.Dialogs().SoftKeyRect(1);
    const POINT onLeft{left.left + 3, left.bottom - 1};
    const POINT onRight{right.right - 1, right.top};
    const POINT onPage{88, 60};
    const struct {
        const char* what;
        UINT bar;
        POINT down;
        POINT up;
        std::vector<std::string> heard;
    } cases[] = {
        {"left label", HELP_BAR, onLeft, onLeft, {"command:40032"}},
        {"right label", HELP_BAR, onRight, onRight, {"command:40045"}},
        {"slid from one label to the other", HELP_BAR, onLeft, onRight, {}},
        {"slid off the label", HELP_BAR, onLeft, onPage, {}},
        {"slid onto a label", HELP_BAR, onPage, onLeft, {}},
        {"a bar with one key", ABOUT_BAR, onRight, onRight, {}},
        {"no bar", 0, onLeft, onLeft, {}},
    };
    for (const auto& c : cases) {
        auto steps = [&](StepHost& host) {
            host.Pointer(HostEvent::Kind::PointerDown, c.down.x, c.down.y);
            host.Pointer(HostEvent::Kind::PointerUp, c.up.x, c.up.y);
        };
        EXPECT_EQ(HeardIn(PLAIN, c.bar, false, steps), c.heard) << c.what;
    }
}

// A drag moves the page by the whole lines the pointer has travelled, with the frames as many
// presses of Up or Down give; the wheel turns it a line a notch.
TEST_F(DialogManagerTest, DraggingAndTheWheelScrollAsUpAndDown) {
    r.bar = HELP_BAR;
    const int line = f.Dialogs().Text().LineHeight();
    auto scroll = [&] { return f.Dialogs().ScrollOffset(f.Dialogs().ActiveDialog()); };
    auto drag = [&](int from, int to) {
        f.host.Pointer(HostEvent::Kind::PointerDown, 88, from);
        for (int y = from; y != to;) {
            y += to > from ? 1 : -1;
            f.host.Pointer(HostEvent::Kind::PointerMove, 88, y);
        }
        f.host.Pointer(HostEvent::Kind::PointerUp, 88, to);
    };
    int shownBefore = 0;
    int keyFrames = 0;
    f.host.Check([&] { shownBefore = f.host.Shown(); });
    f.host.Key(VK_DOWN, 3);
    f.host.Check([&] {
        EXPECT_EQ(scroll(), 3 * line);
        keyFrames = f.host.Shown() - shownBefore;
    });
    f.host.Key(VK_UP, 3);
    f.host.Check([&] { shownBefore = f.host.Shown(); });
    // Up the screen by three lines and a bit: the page follows by three lines.
    drag(150, 150 - 3 * line - (line - 1));
    f.host.Check([&] {
        EXPECT_EQ(scroll(), 3 * line);
        EXPECT_EQ(f.host.Shown() - shownBefore, keyFrames) << "one frame a line, as the keys give";
    });
    // Down the screen by a line less than it went: the page comes back by that much, not further.
    drag(100, 100 + 2 * line);
    f.host.Check([&] { EXPECT_EQ(scroll(), line); });
    drag(20, 200);  // past the top: held there
    f.host.Check([&] { EXPECT_EQ(scroll(), 0); });
    f.host.Pointer(HostEvent::Kind::Wheel, 88, 100, -2);  // towards the user: down the page
    f.host.Check([&] { EXPECT_EQ(scroll(), 2 * line); });
    f.host.Pointer(HostEvent::Kind::Wheel, 88, 100, 1);
    f.host.Check([&] { EXPECT_EQ(scroll(), line); });
    // A press on a soft-key label drags nothing.
    drag(f.Dialogs().SoftKeyRect(1).top, 20);
    f.host.Check([&] { EXPECT_EQ(scroll(), line); });
    Run(TALL);

    // A page that does not scroll stays where it is.
    DialogFixture fixed;
    fixed.host.Pointer(HostEvent::Kind::PointerDown, 88, 150);
    fixed.host.Pointer(HostEvent::Kind::PointerMove, 88, 20);
    fixed.host.Pointer(HostEvent::Kind::PointerUp, 88, 20);
    fixed.host.Pointer(HostEvent::Kind::Wheel, 88, 100, -3);
    fixed.host.Check([&] { EXPECT_EQ(fixed.Dialogs().ScrollOffset(fixed.Dialogs().ActiveDialog()), 0); });
    DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(TALL_FIXED), nullptr, RecordingProc, 0);
}

// A tap in a field being typed into puts the caret between the two letters nearest the point,
// with no selection left, and never between the halves of a pair.
TEST_F(DialogManagerTest, ATapInAFieldPutsTheCaretThere) {
    const TextRenderer& text = f.Dialogs().Text();
    struct Case {
        const char* what;
        std::u16string before;  // the text left of the point
        int shift;              // pixels right of the end of that text
        int caret;
    };
    const int pair = text.Width(u"\U0001F600");
    const Case cases[] = {
        {"at the left edge", u"", 0, 0},
        {"just after a letter", u"ab", 1, 2},
        {"just before a letter", u"ab", -1, 2},
        {"within a pair's first half", u"abc", pair / 2 - 1, 3},
        {"within a pair's second half", u"abc", pair / 2 + 1, 5},
        {"beyond the text", u"abc\U0001F600d", 20, 6},
    };
    // Once the dialog is open its field's place is known: the taps and their checks go in then.
    f.host.Check([&] {
        const RECT field = f.Dialogs().ScreenRectOf(Item(6));
        SetWindowTextW(Item(6), u"abc\U0001F600d");
        SendMessageW(Item(6), EM_SETSEL, 0, -1);
        const int y = static_cast<int>(field.top) + 2;
        for (const Case& c : cases) {
            const int x = static_cast<int>(field.left) + text.Width(c.before) + c.shift;
            f.host.Tap(std::min(x, static_cast<int>(field.right) - 1), y);
            f.host.Check([&] {
                const EditText* edit = f.Dialogs().EditState(Item(6));
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->Caret(), c.caret) << c.what;
                EXPECT_FALSE(edit->HasSelection()) << c.what;
            });
        }
        // What is typed next goes in at the caret.
        f.host.Tap(static_cast<int>(field.left) + text.Width(u"a"), y);
        f.host.Type(u"X");
        f.host.Check([&] { EXPECT_EQ(f.Dialogs().EditState(Item(6))->Text(), u"aXbc\U0001F600d"); });
    });
    Run(SMALL);
}

TEST_F(DialogManagerTest, ClosingTheProgramClosesTheDialogFirst) {
    HWND main = MakeMain();
    f.host.Event(HostEvent::Kind::Close);
    EXPECT_EQ(Run(SMALL, main), 0);
    EXPECT_EQ(r.log.back(), "close");
    // The window behind hears its close only now, in its own loop.
    EXPECT_EQ(mainEvents, (std::vector<std::string>{"killfocus", "setfocus"}));
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, main);
    EXPECT_EQ(message.message, WM_CLOSE);
}

TEST_F(DialogManagerTest, AQuitEndsTheDialogAndIsKeptForTheLoopOutside) {
    f.host.Check([] { PostQuitMessage(3); });
    EXPECT_EQ(Run(SMALL), IDCANCEL);
    MSG message{};
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(DialogManagerTest, ScrollsAPageTallerThanTheScreen) {
    r.bar = HELP_BAR;
    const int line = f.Dialogs().Text().LineHeight();
    int most = 0;
    RECT bottomAtEnd{};
    f.host.Check([&] {
        HWND dialog = f.Dialogs().ActiveDialog();
        const RECT client = f.Dialogs().ScreenRectOf(dialog);
        EXPECT_EQ(f.Dialogs().ScrollOffset(dialog), 0);
        // The top line shows; the bottom line is below the page.
        EXPECT_GT(f.host.CountDifferent(f.Dialogs().ScreenRectOf(Item(7)), PAGE), 0);
        EXPECT_GE(f.Dialogs().ScreenRectOf(Item(8)).top, client.bottom);
        const int page = (400 * f.Dialogs().Text().BaseUnitY() + 4) / 8;
        most = page - (client.bottom - client.top);
    });
    f.host.Key(VK_DOWN, 3);
    f.host.Check([&] { EXPECT_EQ(f.Dialogs().ScrollOffset(f.Dialogs().ActiveDialog()), 3 * line); });
    f.host.Key(VK_DOWN, 100);
    f.host.Check([&] {
        HWND dialog = f.Dialogs().ActiveDialog();
        EXPECT_EQ(f.Dialogs().ScrollOffset(dialog), most);
        bottomAtEnd = f.Dialogs().ScreenRectOf(Item(8));
        EXPECT_LE(bottomAtEnd.bottom, f.Dialogs().ScreenRectOf(dialog).bottom);
        EXPECT_GT(f.host.CountDifferent(bottomAtEnd, PAGE), 0);
    });
    f.host.Key(VK_UP, 2);
    f.host.Check([&] { EXPECT_EQ(f.Dialogs().ScrollOffset(f.Dialogs().ActiveDialog()), most - 2 * line); });
    f.host.Key(VK_UP, 100);
    f.host.Check([&] { EXPECT_EQ(f.Dialogs().ScrollOffset(f.Dialogs().ActiveDialog()), 0); });
    Run(TALL);

    // Without WS_VSCROLL the page stays where it is.
    DialogFixture fixed;
    fixed.host.Key(VK_DOWN, 5);
    fixed.host.Check([&] { EXPECT_EQ(fixed.Dialogs().ScrollOffset(fixed.Dialogs().ActiveDialog()), 0); });
    DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(TALL_FIXED), nullptr, RecordingProc, 0);
}

TEST_F(DialogManagerTest, TheScreenShowsThePageItsControlsCaptionAndSoftKeys) {
    r.bar = HELP_BAR;
    f.GetDisplay().Screen().Fill(0x123456);
    f.host.Check([&] {
        DialogManager& dialogs = f.Dialogs();
        HWND dialog = dialogs.ActiveDialog();
        const RECT client = dialogs.ScreenRectOf(dialog);
        // Full screen under a caption and above the soft-key bar.
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.right, 176);
        EXPECT_GT(client.top, 0);
        EXPECT_EQ(client.bottom, dialogs.SoftKeyRect(0).top);
        // Texts where the template puts them: in dialog units of the font.
        const RECT text = dialogs.ScreenRectOf(Item(5));
        const int baseX = dialogs.Text().BaseUnitX();
        const int baseY = dialogs.Text().BaseUnitY();
        EXPECT_EQ(text.left, (4 * baseX + 2) / 4);
        EXPECT_EQ(text.top - client.top, (4 * baseY + 4) / 8);
        EXPECT_EQ(text.right - text.left, (80 * baseX + 2) / 4);
        EXPECT_GT(f.host.CountDifferent(text, PAGE), 20);
        EXPECT_GT(f.host.CountDifferent(dialogs.ScreenRectOf(Item(6)), PAGE), 10);
        // Between the text and the field the page is blank.
        EXPECT_EQ(f.host.CountDifferent(RECT{0, text.bottom + 1, 150, dialogs.ScreenRectOf(Item(6)).top}, PAGE), 0);
        // The caption is a band of its own colour with the title in it.
        const uint32_t band = f.host.Pixel(170, client.top / 2);
        EXPECT_NE(band, PAGE);
        EXPECT_GT(f.host.CountDifferent(RECT{0, 0, 60, client.top}, band), 10);
        // "Done" on the left soft key; the right one has no label, only the divider at its edge.
        const RECT left = dialogs.SoftKeyRect(0);
        const RECT right = dialogs.SoftKeyRect(1);
        const uint32_t barColour = f.host.Pixel(60, left.bottom - 2);
        EXPECT_GT(f.host.CountDifferent(RECT{left.left, left.top + 2, left.right - 2, left.bottom}, barColour), 20);
        EXPECT_EQ(f.host.CountDifferent(RECT{right.left + 2, right.top + 2, right.right, right.bottom}, barColour), 0);
    });
    Run(SMALL);
    // Closed: the screen shows what it showed before.
    EXPECT_EQ(f.host.CountDifferent(RECT{0, 0, 176, 220}, 0x123456), 0);
}

TEST_F(DialogManagerTest, APictureShowsAtItsOwnSizeAndWhatIsBelowMakesRoom) {
    f.host.Check([&] {
        DialogManager& dialogs = f.Dialogs();
        const int top = dialogs.ScreenRectOf(dialogs.ActiveDialog()).top;
        const int baseY = dialogs.Text().BaseUnitY();
        auto unitsY = [&](int units) { return (units * baseY + 4) / 8; };
        const RECT picture = dialogs.ScreenRectOf(Item(10));
        EXPECT_EQ(picture.right - picture.left, 140);
        EXPECT_EQ(picture.bottom - picture.top, 104);
        EXPECT_EQ(picture.right, 176) << "moved left to stay on the screen";
        EXPECT_EQ(picture.top - top, unitsY(10));
        // Above and beside stay where the template puts them; below moves down by what the
        // picture needs beyond its box.
        EXPECT_EQ(dialogs.ScreenRectOf(Item(11)).top - top, unitsY(0));
        EXPECT_EQ(dialogs.ScreenRectOf(Item(12)).top - top, unitsY(12));
        const RECT below = dialogs.ScreenRectOf(Item(13));
        EXPECT_EQ(below.top - top, unitsY(30) + 104 - unitsY(10));
        EXPECT_GE(below.top, picture.bottom);
        EXPECT_GT(f.host.CountDifferent(below, PAGE), 10);
    });
    Run(PICTURE);
}

TEST_F(DialogManagerTest, TextsAndFieldsFollowTheirWindowText) {
    f.host.Check([&] {
        SetWindowTextW(Item(5), u"Changed");
        WCHAR text[16];
        EXPECT_EQ(GetWindowTextW(Item(5), text, 16), 7);
        EXPECT_EQ(std::u16string(text), u"Changed");
        EXPECT_EQ(GetWindowTextW(Item(6), text, 16), 3);
        EXPECT_EQ(std::u16string(text), u"abc");
    });
    // Typed characters reach the focused field at its caret (the start, after a new text).
    f.host.Type(u"xy");
    f.host.Check([&] {
        WCHAR text[16];
        GetWindowTextW(Item(6), text, 16);
        EXPECT_EQ(std::u16string(text), u"xyabc");
        // The window text is cut to the buffer and always ends.
        EXPECT_EQ(GetWindowTextW(Item(6), text, 3), 2);
        EXPECT_EQ(std::u16string(text), u"xy");
    });
    Run(SMALL);
}

TEST_F(DialogManagerTest, GdiTextDrawsOnlyWhileADialogPaints) {
    RECT rect{0, 0, 100, 20};
    EXPECT_EQ(DrawTextW(nullptr, u"text", -1, &rect, DT_SINGLELINE), 0);
    EXPECT_FALSE(ExtTextOutW(nullptr, 0, 0, 0, nullptr, u"text", 4, nullptr));
    HWND main = MakeMain();
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(main, &paint);
    EXPECT_EQ(DrawTextW(dc, u"text", -1, &rect, DT_SINGLELINE), 0);
    EndPaint(main, &paint);
}

}  // namespace
