// WindowManager: window classes, windows, focus, text and painting.
#include "platform/window_manager.h"

#include <algorithm>
#include <vector>

#include "platform/display.h"
#include "platform/host/host.h"
#include "platform/instance_lock.h"
#include "platform/trace.h"
#include "platform/window_manager_records.h"

namespace {

// Keeps the records of window classes and windows and carries out creation, search, showing,
// focus, text and destruction on them. A handle is only a number, the key of the windows map;
// Lookup turns it into a record or null, so a stale handle makes a call fail instead of reaching
// freed memory. Messages sent through Call run window procedures on the spot, and these may
// destroy windows, so look a record up again after such a call before using it. Painting here only
// sets or clears needsPaint, which the message loop turns into WM_PAINT.
std::u16string TextOf(LPCWSTR text) {
    return text != nullptr ? std::u16string(text) : std::u16string();
}

}  // namespace

// The host, trace and display are held by reference and must outlive the manager. The lock may be
// null; then no other copy of the program is ever found or raised.
WindowManager::WindowManager(Host& eventHost, Trace& events, Display& screen, InstanceLock* lock)
    : host(eventHost), trace(events), display(screen), instance(lock) {}

// Windows still open at the end go without messages: their procedures may belong to objects that
// are already gone.
WindowManager::~WindowManager() = default;

// The map owns the record through a unique_ptr, so the pointer stays good while other windows come
// and go, and dies when its own window is erased.
WindowManager::Window* WindowManager::Lookup(HWND window) const {
    auto found = windows.find(reinterpret_cast<uintptr_t>(window));
    return found != windows.end() ? found->second.get() : nullptr;
}

bool WindowManager::IsWindow(HWND window) const {
    return Lookup(window) != nullptr || (window == reinterpret_cast<HWND>(REMOTE_WINDOW) && instance != nullptr);
}

WORD WindowManager::RegisterClass(const WNDCLASSW& windowClass) {
    // IS_INTRESOURCE is tested before the first character is read: such a value is a small integer
    // in a pointer's place, and reading through it would crash.
    if (windowClass.lpszClassName == nullptr || IS_INTRESOURCE(windowClass.lpszClassName) ||
        windowClass.lpszClassName[0] == 0) {
        return 0;
    }
    std::u16string name = windowClass.lpszClassName;
    // A name can be registered once. A second try answers 0 and leaves the first definition in
    // force.
    if (classes.count(name) != 0) {
        return 0;
    }
    auto record = std::make_unique<WindowClass>();
    record->atom = nextAtom++;
    record->name = name;
    record->definition = windowClass;
    record->definition.lpszClassName = nullptr;  // the caller's string need not outlive the call
    record->definition.lpszMenuName = nullptr;
    WORD atom = record->atom;
    classes[name] = std::move(record);
    return atom;
}

// Works in three stages: find the class and check the parent, fill a record and enter it in the
// map, then send WM_CREATE. A failure in the first stage leaves nothing to undo; a refusal in the
// last has to go through Destroy.
HWND WindowManager::Create(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                           int height, HWND parent, HMENU menu, HINSTANCE instanceHandle, LPVOID param) {
    const WindowClass* windowClass = nullptr;
    for (const auto& [name, record] : classes) {
        // The class may be given as an atom or as a name. The second class registered has atom
        // 0xC001, so that number in className finds it; a real string is compared with the map key
        // instead.
        bool byAtom =
            className != nullptr && IS_INTRESOURCE(className) && reinterpret_cast<uintptr_t>(className) == record->atom;
        bool byName = className != nullptr && !IS_INTRESOURCE(className) && name == className;
        if (byAtom || byName) {
            windowClass = record.get();
            break;
        }
    }
    if (windowClass == nullptr) {
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    // A child must have a live parent. A top-level window may have none, but one that is given
    // must be live, as the owner search below follows it.
    if ((child && Lookup(parent) == nullptr) || (!child && parent != nullptr && Lookup(parent) == nullptr)) {
        return nullptr;
    }
    auto record = std::make_unique<Window>();
    record->className = windowClass->name;
    record->atom = windowClass->atom;
    record->procedure = windowClass->definition.lpfnWndProc;
    record->text = IS_INTRESOURCE(windowName) ? std::u16string() : TextOf(windowName);
    record->style = style;
    record->exStyle = exStyle;
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
    if (child) {
        record->parent = parent;
        // For a child the menu argument carries the control id: a menu value of 101 gives id 101,
        // which DlgItem later searches for.
        record->id = static_cast<int>(reinterpret_cast<intptr_t>(menu));
    } else if (parent != nullptr) {
        // A top-level window is owned by the top-level ancestor of the window it is made for.
        HWND top = parent;
        // Climbs the parent links to the top: a dialog made for a button inside the main window is
        // owned by the main window, and so is destroyed with it, not with the button.
        while (Lookup(top)->parent != nullptr) {
            top = Lookup(top)->parent;
        }
        record->owner = top;
    }
    record->instance = instanceHandle;
    record->visible = (style & WS_VISIBLE) != 0;
    record->needsPaint = record->visible;
    // Handles step by 4 from a high base: their lowest bit stays free (SetForegroundWindow's
    // "owned windows too" form) and no handle is ever given twice.
    auto handle = reinterpret_cast<HWND>(nextHandle);
    // Counting up from 0x10000 also keeps real handles clear of REMOTE_WINDOW, 0x7FFC, which lies
    // below.
    nextHandle += 4;
    // The address of this object serves as the HDC. It stays the same for the window's whole life,
    // and DcWindow finds the window by comparing it.
    record->dc = std::make_unique<WindowDeviceContext>(WindowDeviceContext{handle});
    // The record must be in the map before WM_CREATE goes out, because Call and whatever the
    // handler does with its own handle depend on Lookup.
    windows[reinterpret_cast<uintptr_t>(handle)] = std::move(record);

    // Filled by position, and the struct has height before width and y before x. It lives on the
    // stack, so a handler must copy what it wants to keep beyond WM_CREATE.
    CREATESTRUCTW create = {param, instanceHandle,           menu,       parent,    height, width, y,
                            x,     static_cast<LONG>(style), windowName, className, exStyle};
    // A handler refuses the window by answering -1. Destroy then also sends it WM_DESTROY, so that
    // handler must cope with a window only partly set up.
    if (Call(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        Destroy(handle);
        return nullptr;
    }
    return handle;
}

// Searches top-level windows only, oldest first, and passes over those being destroyed. A null
// class or title matches any, and titles are compared with the stored text without asking the
// window procedure.
HWND WindowManager::Find(LPCWSTR className, LPCWSTR windowName) const {
    for (const auto& [handle, record] : windows) {
        if (record->parent != nullptr || record->destroying) {
            continue;
        }
        bool classMatches =
            className == nullptr || (IS_INTRESOURCE(className) ? reinterpret_cast<uintptr_t>(className) == record->atom
                                                               : record->className == className);
        bool nameMatches = windowName == nullptr || record->text == windowName;
        if (classMatches && nameMatches) {
            return reinterpret_cast<HWND>(handle);
        }
    }
    // Not here: a copy of the program that holds the home folder answers for its own window.
    if (instance != nullptr && instance->AnotherCopyRuns()) {
        return reinterpret_cast<HWND>(REMOTE_WINDOW);
    }
    return nullptr;
}

BOOL WindowManager::Show(HWND window, int command) {
    Window* record = Lookup(window);
    if (record == nullptr) {
        return FALSE;
    }
    bool wasVisible = record->visible;
    // Hiding changes the flag alone: the focus stays where it was and no message is sent.
    if (command == SW_HIDE) {
        record->visible = false;
        return wasVisible ? TRUE : FALSE;
    }
    record->visible = true;
    record->needsPaint = true;
    // Showing the main window activates it: it gets the focus at once, as on the handset, where
    // WM_SETFOCUS arrives before ShowWindow returns.
    if (!wasVisible && record->parent == nullptr && record->owner == nullptr && focus == nullptr && hostFocused) {
        SetFocus(window);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL WindowManager::Move(HWND window, int x, int y, int width, int height, BOOL repaint) {
    Window* record = Lookup(window);
    if (record == nullptr) {
        return FALSE;
    }
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
    // Without repaint the new place is stored but no paint is asked for. The procedure is not told
    // of the move in either case.
    if (repaint) {
        record->needsPaint = true;
    }
    return TRUE;
}

// Owned windows go first, then the window itself hears WM_DESTROY, then its children: the order
// the handset uses.
BOOL WindowManager::Destroy(HWND window) {
    Window* record = Lookup(window);
    if (record == nullptr || record->destroying) {
        return FALSE;
    }
    // Set before any procedure runs: a DestroyWindow from within the WM_DESTROY handler then
    // answers FALSE instead of recursing, and Find, MainWindow and the paint search pass the
    // window over.
    record->destroying = true;
    std::vector<HWND> owned;
    std::vector<HWND> children;
    // Handles are gathered first, since each Destroy erases from the map and would break a running
    // iteration. A window that a handler has destroyed meanwhile just fails its Lookup.
    for (const auto& [handle, other] : windows) {
        if (other->owner == window) {
            owned.push_back(reinterpret_cast<HWND>(handle));
        } else if (other->parent == window) {
            children.push_back(reinterpret_cast<HWND>(handle));
        }
    }
    for (HWND each : owned) {
        Destroy(each);
    }
    // The focus is dropped without WM_KILLFOCUS. This has to happen while the children are still
    // in the map, because the test climbs their parent links.
    if (focus != nullptr && IsSelfOrDescendant(focus, window)) {
        focus = nullptr;
    }
    if (focusBeforeLoss != nullptr && IsSelfOrDescendant(focusBeforeLoss, window)) {
        focusBeforeLoss = nullptr;
    }
    Call(window, WM_DESTROY, 0, 0);
    for (HWND each : children) {
        Destroy(each);
    }
    // Comes after WM_DESTROY so that a timer set by that handler goes too. Messages still queued
    // for the window stay there, and Call drops them because Lookup fails.
    timers.KillWindow(window);
    windows.erase(reinterpret_cast<uintptr_t>(window));
    return TRUE;
}

BOOL WindowManager::SetForeground(HWND window) {
    // The lowest bit asks for the window's owned windows too; they always come along here.
    auto handle = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(window) & ~static_cast<uintptr_t>(1));
    // The lowest bit is cleared by now: 0x10005 has become 0x10004, a handle that can be looked
    // up.
    if (handle == reinterpret_cast<HWND>(REMOTE_WINDOW)) {
        return instance != nullptr && instance->AskOtherCopyToRaise() ? TRUE : FALSE;
    }
    if (Lookup(handle) == nullptr) {
        return FALSE;
    }
    // Raises the program's host window as a whole; neither the focus nor the order of the windows
    // inside it changes.
    host.BringToFront();
    return TRUE;
}

HWND WindowManager::SetFocus(HWND window) {
    if (window != nullptr && Lookup(window) == nullptr) {
        return nullptr;
    }
    HWND previous = focus;
    if (previous == window) {
        return previous;
    }
    // Stored before either message goes out, so GetFocus already gives the new window inside both
    // handlers.
    focus = window;
    if (previous != nullptr && Lookup(previous) != nullptr) {
        Call(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    // Looked up again because the WM_KILLFOCUS handler may have destroyed the window that was to
    // get the focus.
    if (window != nullptr && Lookup(window) != nullptr) {
        Call(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

// Follows parent links, not owners, so a dialog does not count as a descendant of the window that
// owns it. A null window gives false.
bool WindowManager::IsSelfOrDescendant(HWND window, HWND ancestor) const {
    for (HWND at = window; at != nullptr;) {
        if (at == ancestor) {
            return true;
        }
        Window* record = Lookup(at);
        at = record != nullptr ? record->parent : nullptr;
    }
    return false;
}

HWND WindowManager::Parent(HWND window) const {
    Window* record = Lookup(window);
    if (record == nullptr) {
        return nullptr;
    }
    return record->parent != nullptr ? record->parent : record->owner;
}

HWND WindowManager::Owner(HWND window) const {
    Window* record = Lookup(window);
    return record != nullptr ? record->owner : nullptr;
}

bool WindowManager::IsVisible(HWND window) const {
    Window* record = Lookup(window);
    return record != nullptr && record->visible;
}

HWND WindowManager::MainWindow() const {
    for (const auto& [handle, record] : windows) {
        if (record->parent == nullptr && record->owner == nullptr && !record->destroying) {
            return reinterpret_cast<HWND>(handle);
        }
    }
    return nullptr;
}

// Text goes through WM_SETTEXT / WM_GETTEXT, so a control's procedure sees every change.
BOOL WindowManager::SetText(HWND window, LPCWSTR text) {
    if (Lookup(window) == nullptr) {
        return FALSE;
    }
    return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int WindowManager::GetText(HWND window, LPWSTR buffer, int maxCount) {
    if (Lookup(window) == nullptr || buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    return static_cast<int>(Send(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

const std::u16string* WindowManager::Text(HWND window) const {
    Window* record = Lookup(window);
    return record != nullptr ? &record->text : nullptr;
}

// Looks at direct children only, and of two with the same id the older wins. The null test matters
// because top-level windows have a null parent and would otherwise match a null dialog.
HWND WindowManager::DlgItem(HWND dialog, int id) const {
    for (const auto& [handle, record] : windows) {
        if (record->parent == dialog && dialog != nullptr && record->id == id) {
            return reinterpret_cast<HWND>(handle);
        }
    }
    return nullptr;
}

LONG_PTR WindowManager::GetLong(HWND window, int index) const {
    Window* record = Lookup(window);
    if (record == nullptr) {
        return 0;
    }
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(record->procedure);
        case GWLP_ID:
            return record->id;
        case GWL_STYLE:
            return static_cast<LONG_PTR>(record->style);
        case GWLP_USERDATA:
            return record->userData;
        default:
            return 0;
    }
}

LONG_PTR WindowManager::SetLong(HWND window, int index, LONG_PTR value) {
    Window* record = Lookup(window);
    if (record == nullptr) {
        return 0;
    }
    LONG_PTR previous = GetLong(window, index);
    switch (index) {
        case GWLP_WNDPROC:
            // Takes effect with the next message, as Call reads the procedure afresh each time.
            record->procedure = reinterpret_cast<WNDPROC>(value);
            break;
        case GWLP_ID:
            record->id = static_cast<int>(value);
            break;
        case GWL_STYLE:
            // Only the stored bits change; the visible flag and the parent link were derived from
            // the style at creation and are not derived again.
            record->style = static_cast<DWORD>(value);
            break;
        case GWLP_USERDATA:
            record->userData = value;
            break;
        default:
            return 0;
    }
    return previous;
}

BOOL WindowManager::ClientRect(HWND window, RECT* rect) const {
    Window* record = Lookup(window);
    if (record == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{0, 0, record->width, record->height};
    return TRUE;
}

HDC WindowManager::BeginPaint(HWND window, PAINTSTRUCT* paint) {
    Window* record = Lookup(window);
    if (record == nullptr) {
        return nullptr;
    }
    // Cleared before the caller draws, so an InvalidateRect made during painting asks for one more
    // paint instead of being lost.
    record->needsPaint = false;
    HDC dc = reinterpret_cast<HDC>(record->dc.get());
    if (paint != nullptr) {
        *paint = PAINTSTRUCT{};
        paint->hdc = dc;
        paint->rcPaint = RECT{0, 0, record->width, record->height};
    }
    return dc;
}

BOOL WindowManager::EndPaint(HWND window, const PAINTSTRUCT* /*paint*/) {
    // Nothing has to be released: the device context belongs to the window and needsPaint was
    // cleared earlier.
    return Lookup(window) != nullptr ? TRUE : FALSE;
}

BOOL WindowManager::Invalidate(HWND window, const RECT* /*rect*/, BOOL /*erase*/) {
    // Frames are always composed whole, so any invalid part makes the whole window invalid.
    if (window == nullptr) {
        for (auto& [handle, record] : windows) {
            record->needsPaint = true;
        }
        return TRUE;
    }
    Window* record = Lookup(window);
    if (record == nullptr) {
        return FALSE;
    }
    record->needsPaint = true;
    return TRUE;
}

bool WindowManager::NeedsPaint(HWND window) const {
    Window* record = Lookup(window);
    return record != nullptr && record->needsPaint;
}

HWND WindowManager::DcWindow(HDC dc) const {
    for (const auto& [handle, record] : windows) {
        if (reinterpret_cast<HDC>(record->dc.get()) == dc && dc != nullptr) {
            return reinterpret_cast<HWND>(handle);
        }
    }
    return nullptr;
}
