// DialogManager: the pointer in a modal dialog. The soft-key labels act as the soft keys, the page
// follows a finger dragged over it and turns with the wheel as Up and Down turn it, and a press on
// a field being typed into puts its caret there.
#include <algorithm>

#include "platform/dialog_manager.h"
#include "platform/window_manager.h"

namespace {

bool Inside(const RECT& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace

bool DialogManager::TranslateDialogPointer(Dialog& dialog, const MSG& message) {
    const int x = GET_X_LPARAM(message.lParam);
    const int y = GET_Y_LPARAM(message.lParam);
    switch (message.message) {
        case WM_LBUTTONDOWN: {
            dialog.pressed = true;
            dialog.pressedKey = -1;
            dialog.pressY = y;
            dialog.pressScroll = dialog.scroll;
            for (int index = 0; index < 2 && dialog.menuBar != nullptr; ++index) {
                if (Inside(SoftKeyRect(index), x, y)) {
                    dialog.pressedKey = index;
                    return true;
                }
            }
            for (const auto& [handle, control] : controls) {
                if (control->dialog == dialog.window && control->TakesTyping() && windows.IsVisible(handle) &&
                    Inside(ScreenRectOf(handle), x, y)) {
                    if (windows.GetFocus() != handle) {
                        windows.SetFocus(handle);
                    }
                    windows.Send(handle, WM_LBUTTONDOWN, message.wParam, message.lParam);
                    return true;
                }
            }
            return true;
        }
        case WM_MOUSEMOVE:
            // A press off the soft keys drags the page: whole lines, as many as the pointer has
            // travelled since it went down, the way that many presses of Up or Down move it.
            if (dialog.pressed && dialog.pressedKey < 0 && Scrolls(dialog)) {
                const int line = std::max(text.LineHeight(), 1);
                ScrollTo(dialog, dialog.pressScroll + (dialog.pressY - y) / line * line);
            }
            return true;
        case WM_LBUTTONUP: {
            // A soft key acts when the pointer lets go of it where it went down, as a button does.
            const int key = dialog.pressed ? dialog.pressedKey : -1;
            dialog.pressed = false;
            dialog.pressedKey = -1;
            if (key >= 0 && Inside(SoftKeyRect(key), x, y)) {
                PressSoftKey(dialog, static_cast<size_t>(key));
            }
            return true;
        }
        case WM_MOUSEWHEEL: {
            const int notches = GET_WHEEL_DELTA_WPARAM(message.wParam) / WHEEL_DELTA;
            if (Scrolls(dialog) && notches != 0) {
                // Turned away from the user the page goes up, as the Up key takes it.
                Scroll(dialog, -notches);
            }
            return true;
        }
        default:
            return false;
    }
}
