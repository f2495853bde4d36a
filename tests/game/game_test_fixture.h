// A whole game in one process: a fresh platform on the headless host with its own home folder, the
// real resources and registry store, a back buffer, the loaded colour set and a set-up Game on a
// main window whose procedure forwards timers and commands as the shell does. The random source
// is scripted so each test chooses its hidden codes; what the player and the store see is read
// back through the trace (sounds, timers), the back buffer and RegQueryValueExW.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/colour_set.h"
#include "game/feedback_board.h"
#include "game/game.h"
#include "game/guess_board.h"
#include "game/hidden_code.h"
#include "game/identifiers.h"
#include "game/level_pips.h"
#include "game/palette.h"
#include "game/peg_type.h"
#include "game/score_board.h"
#include "game/slot_cursor.h"
#include "gfx/colour.h"
#include "gfx/surface.h"
#include "menu/list_cursor.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "platform/window_manager.h"
#include "support/platform_fixture.h"

namespace gameTest {

typedef std::vector<int32_t> Colours;  // colour indexes of a row or code, slot 0 first

// The Random values that make GenerateCode draw `code`: each pick is a position among the colours
// still in its list, which stays in ascending order; with doubles a colour leaves the list only
// on its second pick.
inline std::vector<uint32_t> DrawsFor(const Colours& code, int32_t colours, bool doubles) {
    std::vector<int32_t> left;
    std::vector<int32_t> picked;
    for (int32_t c = 0; c < colours; ++c) {
        left.push_back(c);
        picked.push_back(0);
    }
    std::vector<uint32_t> draws;
    for (int32_t colour : code) {
        size_t k = 0;
        while (k < left.size() && left[k] != colour) {
            ++k;
        }
        EXPECT_LT(k, left.size()) << "colour " << colour << " cannot be drawn here";
        draws.push_back(static_cast<uint32_t>(k));
        if (doubles && picked[k] != 1) {
            picked[k] = 1;
        } else {
            left.erase(left.begin() + static_cast<long>(k));
            picked.erase(picked.begin() + static_cast<long>(k));
        }
    }
    return draws;
}

// The letters a row of colours is stored as.
inline std::string Letters(const Colours& colours) {
    std::string letters;
    for (int32_t c : colours) {
        letters += static_cast<char>('A' + c);
    }
    return letters;
}

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        current = this;
        Boot();
    }

    ~GameFixture() override {
        Teardown();
        current = nullptr;
    }

    // One run of the program on the fixture's platform, up to the game being set up.
    void Boot() {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = ShellProc;
        windowClass.lpszClassName = u"Test.GameWindow";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, u"Test.GameWindow", u"Colvanta", 0, 0, 0, 176, 220, nullptr, nullptr,
                                 Platform::ProgramInstance(), nullptr);

        backBuffer = std::make_unique<Surface>();
        backBuffer->AllocateBuffer();
        nativeKeyColour = ToNativeColour(*backBuffer, KEY_COLOUR);
        colourSet.Load(Platform::ProgramInstance(), *backBuffer);
        game = std::make_unique<Game>();
        game->Setup(window, Platform::ProgramInstance(), *backBuffer, &colourSet);
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Brenholt\\Colvanta", 0, nullptr, 0, 0, nullptr, &key, nullptr);
    }

    // The end of the run: the game shut down and freed (the platform then writes the store out).
    void Teardown() {
        RegCloseKey(key);
        key = nullptr;
        game->Shutdown();
        game.reset();
        colourSet.Release();
        backBuffer.reset();
    }

    // Leaves the program and starts it again on the same home folder, as a player does.
    void Restart() {
        Teardown();
        platform.Restart();
        Boot();
    }

    // Codes to come: each call appends the draws of one code for the given rules.
    void ScriptCode(const Colours& code, int32_t colours = 6, bool doubles = false) {
        for (uint32_t draw : DrawsFor(code, colours, doubles)) {
            draws.push_back(draw);
        }
    }

    // As the shell does when a game is chosen from the level menu.
    void StartLevel(int32_t level, const Colours& code, bool timed = false) {
        const int32_t colours = level == 1 ? 7 : level == 2 ? 8 : 6;
        ScriptCode(code, colours, level == 3);
        game->timedMode = timed ? 1 : 0;
        game->PlaySound(WAVE_START);
        game->NewGameAtLevel(level, 0, 0);
        game->StartTimers(1);
    }

    // Puts colour into slot with the cursor keys and the action key, as the player does.
    void PlaceAt(int32_t slot, int32_t colour) {
        for (int32_t i = 0; i < 4 && game->slotCursor->index != slot; ++i) {
            game->MoveSlotRight();
        }
        for (int32_t i = 0; i < 8 && game->paletteCursor->index != colour; ++i) {
            game->MovePaletteUp();
        }
        ASSERT_EQ(game->slotCursor->index, slot);
        ASSERT_EQ(game->paletteCursor->index, colour);
        game->PlaceSelectedColour();
    }

    void FillRow(const Colours& row) {
        for (size_t slot = 0; slot < row.size(); ++slot) {
            PlaceAt(static_cast<int32_t>(slot), row[slot]);
        }
    }

    // Fills the current row and presses the right soft key.
    void Play(const Colours& row) {
        FillRow(row);
        game->SubmitRow();
    }

    // The colour index in each slot of the current row, -1 for an empty slot.
    Colours CurrentRowColours() const {
        Colours colours;
        for (int32_t slot = 0; slot < 4; ++slot) {
            const PegType* peg = game->guessBoard->GetSlot(slot);
            colours.push_back(peg != nullptr ? peg->colourIndex : -1);
        }
        return colours;
    }

    // A registry value of the saved game as the store holds it.
    std::optional<DWORD> Number(const char16_t* name) const {
        DWORD value = 0;
        DWORD size = sizeof(value);
        DWORD type = 0;
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        EXPECT_EQ(type, REG_DWORD);
        return value;
    }
    // A string value as narrow letters; nullopt when missing.
    std::optional<std::string> Text(const char16_t* name) const {
        char16_t buffer[32] = {};
        DWORD size = sizeof(buffer);
        DWORD type = 0;
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        EXPECT_EQ(type, REG_SZ);
        std::string text;
        for (DWORD i = 0; i < size / 2; ++i) {
            text += static_cast<char>(buffer[i]);
        }
        return text;
    }
    std::string Row(int32_t row) const {
        const std::u16string name = u"L" + std::u16string(1, static_cast<char16_t>(u'0' + row));
        return Text(name.c_str()).value_or("<missing>");
    }
    // The ten row values, "<missing>" for one that is not there.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int32_t row = 0; row < 10; ++row) {
            rows.push_back(Row(row));
        }
        return rows;
    }
    void SetText(const char16_t* name, const std::string& letters) {
        std::u16string data(letters.begin(), letters.end());
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                       static_cast<DWORD>(data.size() * 2));
    }

    // Trace lines since the last Mark(), without their times.
    std::vector<std::string> Events() {
        const std::string text = platform.Trace();
        std::vector<std::string> events;
        for (size_t start = mark, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            const std::string line = text.substr(start, end - start);
            const size_t space = line.find(' ');
            events.push_back(space == std::string::npos ? line : line.substr(space + 1));
        }
        return events;
    }
    // The sounds asked for since the last Mark(), in order.
    std::vector<int> Sounds() {
        std::vector<int> sounds;
        for (const std::string& event : Events()) {
            if (event.rfind("sound ", 0) == 0) {
                sounds.push_back(std::atoi(event.c_str() + 6));
            }
        }
        return sounds;
    }
    bool HasEvent(const std::string& wanted) {
        for (const std::string& event : Events()) {
            if (event == wanted) {
                return true;
            }
        }
        return false;
    }
    void Mark() { mark = platform.Trace().size(); }

    // One frame as the shell composes it: a black background, then the game.
    void Compose() {
        for (int32_t i = 0; i < backBuffer->PixelCount(); ++i) {
            backBuffer->block[i] = 0;
        }
        game->Draw(*backBuffer);
    }
    uint16_t Pixel(int32_t x, int32_t y) const {
        return backBuffer->origin[x * backBuffer->xStep + y * backBuffer->yStep];
    }

    // Commands the game posted to the main window and that are still queued, taken off the queue.
    std::vector<UINT> TakePosted() {
        std::vector<UINT> posted;
        MSG message = {};
        while (PeekMessageW(&message, window, WM_USER, 0xFFFF, PM_REMOVE)) {
            posted.push_back(message.message);
        }
        return posted;
    }

    // The shell's handling of the messages the game sends and the timers it sets.
    static LRESULT ShellProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        GameFixture* self = current;
        if (self != nullptr && self->game) {
            if (message == IDM_NEW_CYCLE) {
                ++self->cyclesEnded;
                self->Compose();
                self->revealedDuringPause = self->game->hiddenCode->revealed;
                Sleep(4500);
                self->game->NewCycle();
                return 0;
            }
            if (message == WM_TIMER) {
                if (wParam == TIMER_CRAZY) {
                    self->game->OnCrazyTick();
                } else {
                    self->game->OnBonusTick();
                }
                return 0;
            }
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    // Runs the message loop until nothing is due before the virtual clock has moved on by ms,
    // delivering the timers that fall due meanwhile, as the script's "wait" does.
    void Wait(uint32_t ms) {
        const uint64_t until = platform.GetHost().Now() + ms;
        MSG message = {};
        for (int guard = 0;; ++guard) {
            if (guard > 100000) {
                ADD_FAILURE() << "the loop never reached the end of the wait";
                return;
            }
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            const uint64_t due = platform.Windows().Timers().NextDue([](HWND) { return true; });
            if (due > until) {
                break;
            }
            if (due > platform.GetHost().Now()) {
                platform.GetHost().Pause(static_cast<uint32_t>(due - platform.GetHost().Now()));
            }
        }
        if (platform.GetHost().Now() < until) {
            platform.GetHost().Pause(static_cast<uint32_t>(until - platform.GetHost().Now()));
        }
    }

    uint32_t NextDraw() {
        if (draws.empty()) {
            return 0;
        }
        const uint32_t draw = draws.front();
        draws.pop_front();
        return draw;
    }

    PlatformFixture platform{{.random = [this]() { return NextDraw(); }}};
    size_t mark = 0;
    HWND window = nullptr;
    std::unique_ptr<Surface> backBuffer;
    ColourSet colourSet;
    std::unique_ptr<Game> game;
    HKEY key = nullptr;
    std::deque<uint32_t> draws;
    int cyclesEnded = 0;
    int32_t revealedDuringPause = -1;

    static inline GameFixture* current = nullptr;
};

}  // namespace gameTest
