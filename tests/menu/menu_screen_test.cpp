// Menus over their command lists: inert lines skipped both ways, selection posting the line's
// command to the window, hiding with the parent, and drawing.
#include "menu/menu_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "menu/list_cursor.h"
#include "menu/menu_layout.h"
#include "platform/window.h"
#include "support/platform_fixture.h"

namespace {

// Unlike anything a menu posts, so it marks the end of what a test posted.
constexpr UINT SENTINEL = WM_USER + 7;

LRESULT QuietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

class MenuScreenTest : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = QuietProc;
        windowClass.hInstance = Platform::ProgramInstance();
        windowClass.lpszClassName = u"MenuTestWindow";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, u"MenuTestWindow", u"menus", 0, 0, 0, 176, 220, nullptr, nullptr,
                                 Platform::ProgramInstance(), nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { DestroyWindow(window); }

    // A menu with one line per command; picture 0 is no bitmap, so it draws only its cursor.
    MenuScreen* MakeMenu(ListCursor& cursor, const std::vector<int32_t>& commands, int32_t lines = -1) {
        cursor.Place(40, 80, MENU_LINE_STEP, lines < 0 ? static_cast<int32_t>(commands.size()) : lines, 0);
        MenuScreen* menu = new MenuScreen(Platform::ProgramInstance(), window, 0, &cursor, reference);
        for (int32_t command : commands) {
            menu->commands.Append(command);
        }
        return menu;
    }

    // The messages posted to the window since the last call.
    std::vector<UINT> Posted() {
        PostMessageW(window, SENTINEL, 0, 0);
        std::vector<UINT> posted;
        MSG message = {};
        while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != SENTINEL) {
            // Not dispatched: the default handling of WM_CLOSE would destroy the window.
            if (message.message != WM_PAINT) {
                posted.push_back(message.message);
            }
        }
        return posted;
    }

    PlatformFixture platform;
    Surface reference{GXDisplayProperties{176, 220, 2, 352, 16, kfDirect565}};
    HWND window = nullptr;
};

const std::vector<int32_t> MAIN_WITHOUT_SAVED_GAME = {40006, 0, 40049, 40021, 40020, 16};

TEST_F(MenuScreenTest, InertLinesAreNeverLeftUnderTheCursor) {
    ListCursor cursor(nullptr, MENU_CURSOR_WIDTH, MENU_CURSOR_HEIGHT);
    MenuScreen* menu = MakeMenu(cursor, MAIN_WITHOUT_SAVED_GAME);
    menu->MoveDown();
    EXPECT_EQ(cursor.index, 2);
    menu->MoveUp();
    EXPECT_EQ(cursor.index, 0);
    // A whole turn each way stops on every live line and never on line 1.
    std::vector<int32_t> down;
    std::vector<int32_t> up;
    for (int i = 0; i < 5; ++i) {
        menu->MoveDown();
        down.push_back(cursor.index);
    }
    for (int i = 0; i < 5; ++i) {
        menu->MoveUp();
        up.push_back(cursor.index);
    }
    EXPECT_EQ(down, (std::vector<int32_t>{2, 3, 4, 5, 0}));
    EXPECT_EQ(up, (std::vector<int32_t>{5, 4, 3, 2, 0}));
    delete menu;
}

TEST_F(MenuScreenTest, MovesWrapBetweenTheTopAndBottomLines) {
    ListCursor cursor(nullptr, MENU_CURSOR_WIDTH, MENU_CURSOR_HEIGHT);
    MenuScreen* menu = MakeMenu(cursor, {40048, 40008, 40011, 40009, 40007, 40027, 40016});
    menu->MoveUp();
    EXPECT_EQ(cursor.index, 6);
    menu->MoveDown();
    EXPECT_EQ(cursor.index, 0);
    delete menu;
}

TEST_F(MenuScreenTest, AMenuWithoutLiveLinesDoesNotHang) {
    ListCursor cursor(nullptr, MENU_CURSOR_WIDTH, MENU_CURSOR_HEIGHT);
    MenuScreen* menu = MakeMenu(cursor, {0, 0, 0});
    cursor.index = 1;
    menu->MoveDown();
    EXPECT_EQ(cursor.index, 1);
    menu->MoveUp();
    EXPECT_EQ(cursor.index, 1);
    delete menu;
}

TEST_F(MenuScreenTest, SelectPostsTheLinesCommandToTheWindow) {
    ListCursor cursor(nullptr, MENU_CURSOR_WIDTH, MENU_CURSOR_HEIGHT);
    // The cursor's column is one line longer than the list: its last line has no command.
    MenuScreen* menu = MakeMenu(cursor, MAIN_WITHOUT_SAVED_GAME, 7);
    struct Case {
        int32_t line;
        int32_t result;
        std::vector<UINT> posted;
    };
    const Case cases[] = {
        {0, 40006, {40006}}, {5, 16, {WM_CLOSE}},  // the quit line closes the program
        {2, 40049, {40049}}, {1, 0, {}},           // an inert line posts nothing
        {6, 0, {}},                                // a line beyond the list posts nothing
    };
    for (const Case& c : cases) {
        cursor.index = c.line;
        EXPECT_EQ(menu->Select(), c.result) << c.line;
        EXPECT_EQ(Posted(), c.posted) << c.line;
    }
    delete menu;
}

TEST_F(MenuScreenTest, HideShowsTheParentOnlyWhenAskedAndKeepsTheCursor) {
    ListCursor mainCursor(nullptr, MENU_CURSOR_WIDTH, MENU_CURSOR_HEIGHT);
    ListCursor newGameCursor(nullptr, MENU_CURSOR_WIDTH, MENU_CURSOR_HEIGHT);
    MenuScreen* mainMenu = MakeMenu(mainCursor, MAIN_WITHOUT_SAVED_GAME);
    MenuScreen* newGameMenu = MakeMenu(newGameCursor, {40048, 40008, 40011, 40009, 40007, 40027, 40016});

    mainMenu->visible = 1;
    mainMenu->Hide(1);  // no parent: only hidden
    EXPECT_EQ(mainMenu->visible, 0);

    newGameMenu->parent = mainMenu;
    newGameMenu->visible = 1;
    newGameMenu->MoveDown();
    newGameMenu->MoveDown();
    newGameMenu->Hide(0);
    EXPECT_EQ(newGameMenu->visible, 0);
    EXPECT_EQ(mainMenu->visible, 0);
    newGameMenu->visible = 1;
    newGameMenu->Hide(1);
    EXPECT_EQ(newGameMenu->visible, 0);
    EXPECT_EQ(mainMenu->visible, 1);
    // Opened again, it shows its cursor where it was left.
    EXPECT_EQ(newGameCursor.index, 2);
    delete newGameMenu;
    delete mainMenu;
}

TEST_F(MenuScreenTest, DrawsPictureAndCursorOnlyWhileVisible) {
    const uint16_t previousKey = nativeKeyColour;
    nativeKeyColour = 0xF9D8;
    std::vector<uint16_t> ball = {0x0111, 0xF9D8, 0x0111, 0xF9D8};
    Sprite ballSprite{ball.data(), 2, 2};
    ListCursor cursor(&ballSprite, 2, 2);
    MenuScreen* menu = MakeMenu(cursor, {40030, 40029});
    // The menu owns its picture and frees it when destroyed.
    menu->picture = new Sprite{new uint16_t[4]{0x0222, 0xF9D8, 0xF9D8, 0x0222}, 2, 2};
    menu->SetGeometry(35, 77, 2, 2);
    menu->MoveDown();

    Surface surface(reference.props);
    ASSERT_EQ(surface.AllocateBuffer(), 1);
    menu->Draw(surface);
    EXPECT_EQ(std::count(surface.block, surface.block + surface.PixelCount(), 0), surface.PixelCount());

    menu->visible = 1;
    menu->Draw(surface);
    auto at = [&](int x, int y) { return surface.origin[x + 176 * y]; };
    EXPECT_EQ(at(35, 77), 0x0222);
    EXPECT_EQ(at(36, 77), 0);  // key pixels of the picture leave the background
    EXPECT_EQ(at(36, 78), 0x0222);
    EXPECT_EQ(at(40, 100), 0x0111);  // the cursor on line 1, 20 pixels below line 0
    EXPECT_EQ(at(41, 100), 0);
    EXPECT_EQ(surface.PixelCount() - std::count(surface.block, surface.block + surface.PixelCount(), 0), 4);
    delete menu;
    nativeKeyColour = previousKey;
}

}  // namespace
