#include "menu/menu_screen.h"

#include "gfx/sprite.h"
#include "menu/list_cursor.h"
#include "platform/window.h"

MenuScreen::MenuScreen(HINSTANCE instance, HWND target, UINT pictureId, ListCursor* lineCursor,
                       const Surface& reference)
    : window(target), cursor(lineCursor) {
    picture = LoadSpriteResource(instance, reference, pictureId);
}

MenuScreen::~MenuScreen() {
    FreeSprite(picture);
    picture = nullptr;
    commands.RemoveAll();
}

void MenuScreen::SetGeometry(int32_t left, int32_t top, int32_t pictureWidth, int32_t pictureHeight) {
    x = left;
    y = top;
    width = pictureWidth;
    height = pictureHeight;
}

int32_t MenuScreen::CommandUnderCursor() {
    const int32_t index = cursor->index;
    if (index < 0 || index >= commands.Count()) {
        return 0;
    }
    commands.SeekTo(static_cast<uint32_t>(index));
    return commands.CurrentValue(0);
}

void MenuScreen::SkipInertLines(void (ListCursor::*move)(int32_t)) {
    if (cursor == nullptr) {
        return;
    }
    // Every menu has a live line, but a list with none (or shorter than the cursor's column)
    // must not spin forever: after a whole turn the cursor is back where it started.
    for (int32_t moves = 0; moves < cursor->count || moves == 0; ++moves) {
        (cursor->*move)(0);
        if (CommandUnderCursor() != 0) {
            return;
        }
    }
}

void MenuScreen::MoveUp() {
    SkipInertLines(&ListCursor::MoveUp);
}

void MenuScreen::MoveDown() {
    SkipInertLines(&ListCursor::MoveDown);
}

int32_t MenuScreen::Select() {
    if (cursor == nullptr) {
        return 0;
    }
    const int32_t command = CommandUnderCursor();
    if (command != 0) {
        PostMessageW(window, static_cast<UINT>(command), 0, 0);
    }
    return command;
}

int32_t MenuScreen::LineAt(int32_t pointX, int32_t pointY) {
    if (cursor == nullptr) {
        return -1;
    }
    const int32_t line = cursor->ItemAt(pointX, pointY);
    if (line < 0 || line >= commands.Count()) {
        return -1;
    }
    commands.SeekTo(static_cast<uint32_t>(line));
    return commands.CurrentValue(0) != 0 ? line : -1;
}

void MenuScreen::Hide(int32_t showParent) {
    visible = 0;
    if (showParent != 0 && parent != nullptr) {
        parent->visible = 1;
    }
}

void MenuScreen::Draw(Surface& surface) const {
    if (visible == 0) {
        return;
    }
    // The picture's key-colour background is left out, so the title picture shows around the lines.
    BlitKeyed(surface, x, y, width, height, picture, nativeKeyColour, 0, 0);
    if (cursor != nullptr) {
        cursor->Draw(surface);
    }
}
