// DialogManager: the controls of a dialog (static texts, icons, bitmaps, edit fields), their
// placing from dialog units, and the pictures they show.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/dialog_manager.h"
#include "platform/platform.h"
#include "platform/resource_store.h"
#include "platform/screen_image.h"
#include "platform/window_manager.h"

namespace {

constexpr int FALLBACK_BASE_X = 6;
constexpr int FALLBACK_BASE_Y = 11;

}  // namespace

void DialogManager::RegisterClasses() {
    if (classesRegistered) {
        return;
    }
    // The flag belongs to this manager and is set before the loop, so later calls return at once
    // and the four classes are registered a single time.
    classesRegistered = true;
    const struct {
        const WCHAR* name;
        WNDPROC procedure;
    } classes[] = {
        {DIALOG_CLASS, DialogProc}, {STATIC_CLASS, StaticProc}, {EDIT_CLASS, EditProc}, {MENU_BAR_CLASS, MenuBarProc}};
    for (const auto& each : classes) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = each.procedure;
        windowClass.hInstance = Platform::ProgramInstance();
        windowClass.lpszClassName = each.name;
        windows.RegisterClass(windowClass);
    }
}

// Adding half the divisor rounds to the nearest pixel instead of down: with a base of 6, 5 units
// are 30 / 4 = 7.5 and come out as (30 + 2) / 4 = 8.
int DialogManager::DialogUnitsToX(int units) const {
    const int base = text.IsOpen() ? text.BaseUnitX() : FALLBACK_BASE_X;
    return (units * base + 2) / 4;
}

// The same rounding in eighths: with a base of 11, 5 units give (55 + 4) / 8 = 7.
int DialogManager::DialogUnitsToY(int units) const {
    const int base = text.IsOpen() ? text.BaseUnitY() : FALLBACK_BASE_Y;
    return (units * base + 4) / 8;
}

// Makes one child window for each template item. The Control records are not made here: each
// window's WM_CREATE reaches StaticProc or EditProc, which adds the record to `controls`.
// NewControl reads creatingFromTemplate at that moment, so the flag has to stay set around the
// whole loop. A control that fails does not stop the rest; it only turns the answer to false.
bool DialogManager::CreateControls(Dialog& dialog) {
    bool all = true;
    creatingFromTemplate = true;
    for (const DialogControlTemplate& item : dialog.layout.controls) {
        const int x = DialogUnitsToX(item.x);
        const int y = DialogUnitsToY(item.y);
        const int width = DialogUnitsToX(item.width);
        const int height = DialogUnitsToY(item.height);
        const bool edit = item.kind == ControlKind::Edit;
        DWORD style = item.style | WS_CHILD;
        LPCWSTR name = item.text.c_str();
        if (item.kind == ControlKind::Icon || item.kind == ControlKind::Bitmap) {
            // A picture control names its picture by number, as a template does.
            style = (style & ~SS_TYPEMASK) | (item.kind == ControlKind::Icon ? SS_ICON : SS_BITMAP);
            // The number travels in the name pointer itself; StaticProc recognises it with
            // IS_INTRESOURCE and must not read it as text. The old type bits are cleared first,
            // since adding SS_ICON or SS_BITMAP to another type would give a mixed value.
            name = MAKEINTRESOURCE(item.resource);
        }
        HWND window = windows.Create(0, edit ? EDIT_CLASS : STATIC_CLASS, name, style, x, y, width, height,
                                     dialog.window, reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)),
                                     Platform::ProgramInstance(), nullptr);
        all = all && window != nullptr;
    }
    creatingFromTemplate = false;
    // Runs after the loop because it needs the final size of each picture and the records of the
    // controls below it.
    MakeRoomForPictures(dialog);
    return all;
}

void DialogManager::MakeRoomForPictures(Dialog& dialog) {
    // Our font's dialog units are smaller than the handset's, so a bitmap drawn at its own size
    // is taller than the box its template gives it. Everything the template placed below that
    // box moves down by the difference, so the picture covers nothing. An icon is only a few
    // pixels larger than its box and its art leaves those clear, so the layout stays for it.
    std::vector<Control*> placed;
    // `controls` holds the controls of every dialog, so they are filtered by parent window.
    // Controls created outside CreateControls are left where they were put.
    for (auto& [handle, control] : controls) {
        if (control->dialog == dialog.window && control->fromTemplate) {
            placed.push_back(control.get());
        }
    }
    std::vector<std::pair<int, int>> grown;  // a bitmap's template bottom and how much taller it is
    // templateBottom was saved before the picture enlarged the rectangle, so the two heights
    // differ by the growth. A bitmap at top 20 with template bottom 50 and a picture 45 tall gives
    // a box of 30 and the entry (50, 15). templateBottom does not follow later moves, so this
    // measurement holds only before the controls have been shifted.
    for (const Control* control : placed) {
        const int box = control->templateBottom - static_cast<int>(control->rect.top);
        const int tall = static_cast<int>(control->rect.bottom - control->rect.top);
        if (control->kind == ControlKind::Bitmap && tall > box) {
            grown.emplace_back(control->templateBottom, tall - box);
        }
    }
    dialog.pictureRoom = 0;
    // The sum of all growth is the furthest any control can move down; LayOut adds it to the
    // template's height.
    for (const auto& [bottom, extra] : grown) {
        dialog.pictureRoom += extra;
    }
    for (Control* control : placed) {
        int by = 0;
        // Each control's own top is still the template's here, and so are the recorded bottoms, so
        // the order of the controls does not matter. After the entry (50, 15), a control with top
        // 50 moves down 15 and one with top 49 stays. A control below several enlarged bitmaps
        // moves by all their differences together.
        for (const auto& [bottom, extra] : grown) {
            by += control->rect.top >= bottom ? extra : 0;
        }
        if (by != 0) {
            control->rect.top += by;
            control->rect.bottom += by;
            // The window has to follow the record, or the two would disagree about where the
            // control is.
            windows.Move(control->window, control->rect.left, control->rect.top,
                         control->rect.right - control->rect.left, control->rect.bottom - control->rect.top, FALSE);
        }
    }
}

// Fits the dialog to a new client area and works out afresh how far its page can scroll. It relies
// on the control rectangles and pictureRoom being final, so the controls must be in place first.
void DialogManager::LayOut(Dialog& dialog, const RECT& client) {
    dialog.client = client;
    windows.Move(dialog.window, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
    // The page is as tall as the template (with the room its pictures took), its lowest control
    // or the page the dialog draws itself, whichever reaches furthest.
    int content = std::max(DialogUnitsToY(dialog.layout.height) + dialog.pictureRoom, dialog.pageHeight);
    for (const auto& [handle, control] : controls) {
        if (control->dialog == dialog.window) {
            content = std::max(content, static_cast<int>(control->rect.bottom));
        }
    }
    dialog.contentHeight = content;
    const int most = std::max(content - static_cast<int>(client.bottom - client.top), 0);
    // A scroll position that was valid for a smaller client area may now lie past the end. With
    // content 300 and a client height of 200, a scroll of 130 becomes 100; when the whole page
    // fits, `most` is 0 and the page returns to the top.
    dialog.scroll = std::clamp(dialog.scroll, 0, most);
    Changed(dialog.window);
}

ArgbImage DialogManager::LoadIcon(uint32_t number, int width, int height) const {
    const EmbeddedResource* file = resources.Find("icon", number);
    if (file == nullptr) {
        // An empty image is the answer for a missing icon; StaticProc then leaves the control at
        // its template size.
        return {};
    }
    // The largest image that fits the control, else the smallest: the handset shows an icon
    // at its own size, so a control is drawn with the image that suits it.
    const IconEntry* chosen = nullptr;
    bool chosenFits = false;
    const std::vector<IconEntry> entries = ReadIconDirectory(std::span(file->data, file->size));
    for (const IconEntry& entry : entries) {
        const bool fits = entry.width <= width && entry.height <= height;
        const int area = entry.width * entry.height;
        const int chosenArea = chosen != nullptr ? chosen->width * chosen->height : 0;
        // An image that fits beats one that does not; among fitting ones the larger area wins,
        // among the others the smaller, and a tie keeps the earlier entry. For a 32 by 32 control
        // and images of 16, 32 and 48, the 16 is taken first, the 32 replaces it and the 48 is
        // passed over. With only 48 and 64 the 48 is used.
        const bool better = chosen == nullptr || (fits && !chosenFits) ||
                            (fits == chosenFits && (fits ? area > chosenArea : area < chosenArea));
        if (better) {
            chosen = &entry;
            chosenFits = fits;
        }
    }
    if (chosen == nullptr) {
        return {};
    }
    return DecodeIconImage(chosen->image);
}

ArgbImage DialogManager::LoadBitmap(uint32_t number) const {
    const EmbeddedResource* file = resources.Find("bitmap", number);
    if (file == nullptr) {
        return {};
    }
    // Always at its own size: a shrunk drawing (the keypad's labels) could not be read.
    return DecodeBmp(std::span(file->data, file->size));
}

// `createParam` must be the lParam of a WM_CREATE, as it is read as a CREATESTRUCTW without a
// check. The caller fills in the kind and content and then stores the record in `controls`.
std::unique_ptr<DialogManager::Control> DialogManager::NewControl(HWND window, LPARAM createParam) const {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(createParam);
    auto control = std::make_unique<Control>();
    control->window = window;
    control->dialog = create->hwndParent;
    control->style = static_cast<DWORD>(create->style);
    control->rect = RECT{create->x, create->y, create->x + create->cx, create->y + create->cy};
    control->fromTemplate = creatingFromTemplate;
    return control;
}

// A record exists from WM_CREATE until WM_DESTROY. Messages outside that span, such as those sent
// before WM_CREATE, find no control and go to the default procedure.
LRESULT DialogManager::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogManager* self = Of();
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto control = self->NewControl(window, lParam);
        const DWORD type = control->style & SS_TYPEMASK;
        // The null test is needed because a null name would also pass IS_INTRESOURCE, as number 0.
        // `number` is used only when this is true; for a text name it is just part of an address.
        const bool numbered = create->lpszName != nullptr && IS_INTRESOURCE(create->lpszName);
        const auto number = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(create->lpszName));
        if (type == SS_ICON) {
            control->kind = ControlKind::Icon;
            control->picture = numbered ? self->LoadIcon(number, create->cx, create->cy) : ArgbImage{};
        } else if (type == SS_BITMAP) {
            control->kind = ControlKind::Bitmap;
            control->picture = numbered ? self->LoadBitmap(number) : ArgbImage{};
        }
        // Has to be taken before the picture enlarges the rectangle below, since
        // MakeRoomForPictures finds the growth by comparing the two.
        control->templateBottom = static_cast<int>(control->rect.bottom);
        if (!control->picture.Empty()) {
            // A picture control is as large as its picture, at least, as the handset makes it;
            // one too wide for the screen moves left rather than lose its right edge.
            RECT& rect = control->rect;
            rect.right = std::max<LONG>(rect.right, rect.left + control->picture.width);
            rect.bottom = std::max<LONG>(rect.bottom, rect.top + control->picture.height);
            // The shift is limited by `left`, so the control never passes the left edge. If it
            // sticks out by 20 and starts at 12, it moves by 12 and the last 8 pixels stay
            // outside. A control that fits gives zero or less and does not move.
            const LONG over = std::min<LONG>(rect.right - ScreenImage::WIDTH, rect.left);
            if (over > 0) {
                rect.left -= over;
                rect.right -= over;
            }
        }
        self->controls[window] = std::move(control);
        return 0;
    }
    Control* control = self->FindControl(window);
    if (control == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->HandleStatic(*control, message, wParam, lParam);
}

LRESULT DialogManager::HandleStatic(Control& control, UINT message, WPARAM wParam, LPARAM lParam) {
    // Copied out because WM_DESTROY erases the record that `control` refers to; after that erase
    // nothing may touch `control`.
    HWND window = control.window;
    switch (message) {
        case WM_DESTROY:
            controls.erase(window);
            return 0;
        case WM_PAINT: {
            // The dialog's picture draws its controls; a control only has its paint taken.
            PAINTSTRUCT paint;
            windows.BeginPaint(window, &paint);
            windows.EndPaint(window, &paint);
            return 0;
        }
        case WM_SETTEXT: {
            // The default procedure stores the new text first, so whatever Changed sets off
            // already finds it.
            const LRESULT result = windows.DefaultProc(window, message, wParam, lParam);
            Changed(window);
            return result;
        }
        default:
            return windows.DefaultProc(window, message, wParam, lParam);
    }
}

LRESULT DialogManager::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogManager* self = Of();
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto control = self->NewControl(window, lParam);
        control->kind = ControlKind::Edit;
        // Only a real string becomes the field's first text; a numbered or missing name starts it
        // empty.
        const bool named = create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName);
        control->edit.SetText(named ? std::u16string(create->lpszName) : std::u16string());
        self->controls[window] = std::move(control);
        return 0;
    }
    Control* control = self->FindControl(window);
    if (control == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->HandleEdit(*control, message, wParam, lParam);
}

LRESULT DialogManager::HandleEdit(Control& control, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = control.window;
    EditText& edit = control.edit;
    // Read-only stops typing and placing the caret by touch. WM_SETTEXT, EM_SETSEL and the arrow
    // keys still work on such a field.
    const bool readOnly = (control.style & ES_READONLY) != 0;
    // The window's own text follows the field's, so that every reader of it agrees.
    auto sync = [&] {
        // Calls the default procedure directly: sending WM_SETTEXT to the window would come back
        // to the case below, which calls sync again without end.
        windows.DefaultProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(edit.Text().c_str()));
        Changed(window);
    };
    switch (message) {
        case WM_DESTROY:
            controls.erase(window);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            windows.BeginPaint(window, &paint);
            windows.EndPaint(window, &paint);
            return 0;
        }
        case WM_SETTEXT:
            edit.SetText(lParam != 0 ? std::u16string(reinterpret_cast<LPCWSTR>(lParam)) : std::u16string());
            // The old offset belonged to the old text and could leave a shorter one scrolled out
            // of sight.
            control.scrollX = 0;
            sync();
            return TRUE;
        case EM_LIMITTEXT:
            // Capped before the cast, since a larger WPARAM could turn into a negative limit.
            edit.SetLimit(static_cast<int>(std::min<WPARAM>(wParam, INT_MAX)));
            return 0;
        case EM_SETSEL:
            // Both ends are passed on as signed numbers, so a -1 from the caller arrives as -1 and
            // not as a huge position.
            edit.Select(static_cast<int>(static_cast<intptr_t>(wParam)), static_cast<int>(lParam));
            Changed(window);
            return 0;
        case EM_GETSEL: {
            if (wParam != 0) {
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(edit.SelectionStart());
            }
            if (lParam != 0) {
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(edit.SelectionEnd());
            }
            // Start goes in the low 16 bits and end in the next 16, so a selection from 2 to 5
            // answers 0x00050002. Positions above 65535 are cut here; the two pointers receive the
            // full 32-bit values.
            return static_cast<LRESULT>((edit.SelectionStart() & 0xFFFF) | ((edit.SelectionEnd() & 0xFFFF) << 16));
        }
        case WM_CHAR:
            if (!readOnly && edit.Type(static_cast<char16_t>(wParam))) {
                sync();
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_LEFT) {
                edit.MoveLeft();
                // Only the caret moved, so a redraw is enough and the window's text needs no sync.
                Changed(window);
            } else if (wParam == VK_RIGHT) {
                edit.MoveRight();
                Changed(window);
            }
            return 0;
        case WM_LBUTTONDOWN:
            // The caret goes between the two letters nearest the point.
            if (!readOnly && (control.style & ES_MULTILINE) == 0) {
                const std::u16string_view all(edit.Text());
                // The point is taken as a screen position: subtracting the field's left edge and
                // adding its scroll gives the distance from the start of the text. A point at 60
                // in a field at 20 that is scrolled by 15 gives 55.
                const int wanted = GET_X_LPARAM(lParam) - ScreenRectOf(window).left + control.scrollX;
                int best = 0;
                int bestDistance = INT_MAX;
                // The end of the text counts as a place too, hence `<=`. With places at 0, 7 and
                // 14 pixels and a wanted distance of 10, the differences are 10, 3 and 4, so the
                // caret goes to place 1. On a tie the earlier place stays.
                for (int at = 0; at <= static_cast<int>(all.size()); ++at) {
                    if (!edit.IsCaretPlace(at)) {
                        continue;
                    }
                    const int distance = std::abs(text.Width(all.substr(0, static_cast<size_t>(at))) - wanted);
                    if (distance < bestDistance) {
                        best = at;
                        bestDistance = distance;
                    }
                }
                // Equal ends select no letters and just place the caret, dropping any earlier
                // selection.
                edit.Select(best, best);
                Changed(window);
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            control.focused = message == WM_SETFOCUS;
            Changed(window);
            return 0;
        default:
            return windows.DefaultProc(window, message, wParam, lParam);
    }
}
