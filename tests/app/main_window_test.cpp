// The start-up shell in one process: the window and the screen it builds, the first frames, the
// single-instance rule, and the orderly end.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include "app/program_fixture.h"
#include "app/surfaces.h"
#include "gfx/sprite.h"
#include "platform/gdi.h"
#include "platform/resource.h"
#include "platform/window.h"

namespace {

// What the screen should show of a background bitmap at (x, y), to the five bits per channel a
// native pixel keeps; black where the program has no such bitmap.
class Picture {
public:
    explicit Picture(uintptr_t id) {
        bitmap = LoadBitmapW(Platform::ProgramInstance(), MAKEINTRESOURCE(id));
        if (bitmap != nullptr) {
            bits = ReadBitmapRows(bitmap);
        }
    }
    ~Picture() {
        if (bits.section != nullptr) {
            DeleteObject(bits.section);
        }
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    uint32_t At(int x, int y) const {
        if (bits.rows == nullptr) {
            return 0;
        }
        const BYTE* p = bits.rows + static_cast<size_t>(bits.height - 1 - y) * ((bits.width + 3) / 4 * 4) * 3 + 3 * x;
        return ((uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]) & 0xF8F8F8;
    }
    bool Loaded() const { return bits.rows != nullptr; }
    LONG Width() const { return bits.width; }
    LONG Height() const { return bits.height; }

private:
    HBITMAP bitmap = nullptr;
    BitmapRows bits = {nullptr, 0, 0, nullptr};
};

// Pixels of the screen that differ from the picture, leaving out the box where the main menu is
// drawn over the title.
int Mismatches(const ScreenImage& screen, const Picture& picture, bool skipMainMenu) {
    int wrong = 0;
    for (int y = 0; y < 220; ++y) {
        for (int x = 0; x < 176; ++x) {
            if (skipMainMenu && x >= 35 && x < 136 && y >= 77 && y < 198) {
                continue;
            }
            wrong += (screen.At(x, y) & 0xF8F8F8) != picture.At(x, y) ? 1 : 0;
        }
    }
    return wrong;
}

using MainWindowTest = ProgramTest;

TEST_F(MainWindowTest, StartUpShowsTheTitlePictureAndLeavesTheKeysToTheShell) {
    ASSERT_EQ(StartUp(Platform::ProgramInstance()), 1);
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(FindWindowW(MAIN_WINDOW_CLASS, MAIN_WINDOW_TITLE), mainWindow);
    EXPECT_EQ(screenWidth, 176);
    EXPECT_EQ(screenHeight, 220);
    EXPECT_EQ(inGame, 0);
    EXPECT_EQ(nativeKeyColour, 0xF9D8);
    EXPECT_TRUE(platform.GetDisplay().IsOpen());
    EXPECT_FALSE(platform.GetDisplay().HoldsInput());

    const int frames = platform.GetDisplay().EndDrawCalls();
    EXPECT_EQ(SendMessageW(mainWindow, WM_PAINT, 0, 0), 1);
    EXPECT_EQ(platform.GetDisplay().EndDrawCalls(), frames + 1);
    Picture title(TITLE_BITMAP);
    EXPECT_EQ(Mismatches(platform.GetDisplay().Screen(), title, true), 0);
}

TEST_F(MainWindowTest, TheBoardPictureIsCutToTheScreen) {
    ASSERT_EQ(StartUp(Platform::ProgramInstance()), 1);
    inGame = 1;
    ComposeFrame();
    Picture board(BOARD_BITMAP);
    if (board.Loaded()) {
        EXPECT_EQ(board.Width(), 177);
        EXPECT_EQ(board.Height(), 222);
    }
    // The scene drawn over the board comes from the game; its background shows at the corners.
    const ScreenImage& screen = platform.GetDisplay().Screen();
    EXPECT_EQ(screen.At(0, 0) & 0xF8F8F8, board.At(0, 0));
    EXPECT_EQ(screen.At(175, 219) & 0xF8F8F8, board.At(175, 219));
}

TEST_F(MainWindowTest, ASecondStartLeavesTheRunningWindowAlone) {
    ASSERT_EQ(StartUp(Platform::ProgramInstance()), 1);
    HWND first = mainWindow;
    EXPECT_EQ(StartUp(Platform::ProgramInstance()), 0);
    EXPECT_EQ(mainWindow, first);
    EXPECT_EQ(FindWindowW(MAIN_WINDOW_CLASS, MAIN_WINDOW_TITLE), first);
    EXPECT_TRUE(IsWindow(first));
}

TEST_F(MainWindowTest, CloseTearsTheScreenDownAndEndsTheLoop) {
    ASSERT_EQ(StartUp(Platform::ProgramInstance()), 1);
    HWND window = mainWindow;
    EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(platform.GetDisplay().IsOpen());
    MSG message = {};
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), 0);
    EXPECT_EQ(message.wParam, 0u);
    // What frames would draw through is gone: a late repaint is skipped.
    const int frames = platform.GetDisplay().EndDrawCalls();
    ComposeFrame();
    EXPECT_EQ(platform.GetDisplay().EndDrawCalls(), frames);
}

TEST_F(MainWindowTest, NoFrameBeforeTheScreenIsBuilt) {
    ComposeFrame();
    EXPECT_EQ(platform.GetDisplay().EndDrawCalls(), 0);
}

TEST(MainWindowRun, WinMainShowsFramesUntilTheScriptEndsAndReturnsZero) {
    PlatformFixture platform;
    EXPECT_EQ(WinMain(Platform::ProgramInstance(), nullptr, nullptr, SW_SHOW), 0);
    EXPECT_GE(platform.GetHost().FramesShown(), 1);
    EXPECT_FALSE(IsWindow(mainWindow));
    EXPECT_FALSE(platform.GetDisplay().IsOpen());
    EndProgramRun();
}

}  // namespace
