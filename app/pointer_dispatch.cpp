#include "app/pointer_dispatch.h"

#include "app/main_window.h"
#include "app/screen_objects.h"
#include "app/shell_state.h"
#include "app/surfaces.h"
#include "app/window_dispatch.h"
#include "game/game.h"
#include "game/hidden_code.h"
#include "game/palette.h"
#include "game/slot_cursor.h"
#include "menu/list_cursor.h"
#include "menu/menu_screen.h"
#include "platform/timer.h"

namespace {

// The board picture's soft-key strip along the bottom of the screen: BACK on its left half, OK on
// its right half, as the halves of a dialog's soft-key bar.
constexpr int32_t SOFT_KEY_STRIP_TOP = 211;

// What a point is on, on the screen shown now.
struct Target {
    enum class Kind { Nothing, MenuLine, Colour, Hole, LeftSoftKey, RightSoftKey, Boards, Code };
    Kind kind = Kind::Nothing;
    int32_t index = 0;

    bool operator==(const Target&) const = default;
};

// The press that is down, kept with the rest of the shell's state. One pointer, one press at a time.
PointerPress& press = shell.press;

bool Inside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height) {
    return x >= left && x < left + width && y >= top && y < top + height;
}

Target GameTargetAt(int32_t x, int32_t y) {
    if (y >= SOFT_KEY_STRIP_TOP && y < screenHeight) {
        return {x < screenWidth / 2 ? Target::Kind::LeftSoftKey : Target::Kind::RightSoftKey, 0};
    }
    const int32_t colour = game.palette->ColourAt(x, y);
    if (colour >= 0) {
        return {Target::Kind::Colour, colour};
    }
    if (game.finished != 0) {
        // The uncovered code of a finished game opens its review, as key 1 does.
        const HiddenCode& code = *game.hiddenCode;
        if (Inside(x, y, code.x, code.y, code.coverWidth, code.coverHeight)) {
            return Target{Target::Kind::Code, 0};
        }
        return game.BoardsAt(x, y) >= 0 ? Target{Target::Kind::Boards, 0} : Target{};
    }
    const int32_t slot = game.slotCursor->SlotAt(x, y);
    return slot >= 0 ? Target{Target::Kind::Hole, slot} : Target{};
}

Target TargetAt(int32_t x, int32_t y) {
    if (inGame != 0) {
        return GameTargetAt(x, y);
    }
    const int32_t line = currentMenu->LineAt(x, y);
    return line >= 0 ? Target{Target::Kind::MenuLine, line} : Target{};
}

// The digit key that gives a colour bearing `mark` the next memo mark: white (2), cross (5),
// black (8), and 8 once more to clear it.
UINT NextMarkKey(int32_t mark) {
    switch (mark) {
        case MARK_NONE:
            return '2';
        case MARK_WHITE:
            return '5';
        default:
            return '8';
    }
}

// The palette cursor moved onto a colour the way the Up key moves it.
void MovePaletteTo(int32_t colour) {
    for (int32_t moves = 0; moves < game.paletteCursor->count && game.paletteCursor->index != colour; ++moves) {
        game.MovePaletteUp();
    }
}

void Tap(const Target& target, DWORD heldMs) {
    switch (target.kind) {
        case Target::Kind::MenuLine:
            // Down to the line (the inert lines skipped as the key skips them), then the action key.
            for (int32_t moves = 0; moves < currentMenu->cursor->count && currentMenu->cursor->index != target.index;
                 ++moves) {
                currentMenu->MoveDown();
            }
            OnKeyDown(VK_RETURN);
            break;
        case Target::Kind::Colour:
            MovePaletteTo(target.index);
            if (heldMs >= LONG_PRESS_MS) {
                OnKeyDown(NextMarkKey(game.palette->marks[target.index]));
            } else {
                // The selection is the whole move: the frame the arrow keys would end on.
                ComposeFrame();
            }
            break;
        case Target::Kind::Hole:
            for (int32_t moves = 0; moves < game.slotCursor->slotCount && game.slotCursor->index != target.index;
                 ++moves) {
                game.MoveSlotRight();
            }
            OnKeyDown(VK_RETURN);
            break;
        case Target::Kind::LeftSoftKey:
            OnKeyDown(KEY_LEFT_SOFT);
            break;
        case Target::Kind::RightSoftKey:
            OnKeyDown(KEY_RIGHT_SOFT);
            break;
        case Target::Kind::Boards:
            OnKeyDown(VK_RETURN);
            break;
        case Target::Kind::Code:
            OnKeyDown(HandsetDigitKey(1));
            break;
        case Target::Kind::Nothing:
            break;
    }
}

}  // namespace

void OnPointerDown(int32_t x, int32_t y) {
    const Target target = TargetAt(x, y);
    press = {static_cast<int32_t>(target.kind), target.index, GetTickCount(), true};
}

void OnPointerUp(int32_t x, int32_t y) {
    if (!press.down) {
        return;
    }
    press.down = false;
    const Target pressTarget{static_cast<Target::Kind>(press.kind), press.index};
    if (TargetAt(x, y) == pressTarget) {
        Tap(pressTarget, GetTickCount() - press.time);
    }
}
