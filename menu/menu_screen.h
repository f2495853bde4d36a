// A menu: a picture with its lines painted in, drawn over the title picture, with a cursor on the
// selected line and the command identifier behind each line. Selecting a line posts its command
// to the main window as a message whose number is the identifier.
#pragma once

#include <cstdint>

#include "lists/int_list.h"
#include "platform/types.h"

class ListCursor;
class Surface;
struct Sprite;

class MenuScreen {
public:
    // Loads the picture from the program's bitmaps in the reference Surface's pixel form. The
    // cursor is not owned; its count must equal the number of commands appended.
    MenuScreen(HINSTANCE instance, HWND target, UINT pictureId, ListCursor* lineCursor, const Surface& reference);
    // Frees the picture and empties the command list; the cursor stays with its owner.
    ~MenuScreen();
    MenuScreen(const MenuScreen&) = delete;
    MenuScreen& operator=(const MenuScreen&) = delete;

    // Where the picture is drawn and how much of it.
    void SetGeometry(int32_t left, int32_t top, int32_t pictureWidth, int32_t pictureHeight);
    // To the previous or next line whose command is not 0, wrapping.
    void MoveUp();
    void MoveDown();
    // Posts the command of the line under the cursor; returns it, or 0 when nothing was posted.
    int32_t Select();
    // The line at a screen point that has a command, or -1 (an inert line, the gap between lines).
    int32_t LineAt(int32_t pointX, int32_t pointY);
    // Hides the menu; with showParent set its parent (if any) becomes visible.
    void Hide(int32_t showParent);
    // The picture and the cursor, only while visible.
    void Draw(Surface& surface) const;

    int32_t visible = 0;
    HWND window;
    ListCursor* cursor;
    // One command per picture line, top line first; 0 marks a line the cursor skips.
    IntList commands;
    Sprite* picture = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    MenuScreen* parent = nullptr;

private:
    // The command of the line under the cursor; 0 for a line beyond the list.
    int32_t CommandUnderCursor();
    // Repeats a one-line move until a live line is under the cursor.
    void SkipInertLines(void (ListCursor::*move)(int32_t));
};
