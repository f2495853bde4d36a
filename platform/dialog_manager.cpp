// DialogManager: opening and closing modal dialogs, their message loop, the keys of a dialog and
// the shell's full-screen set-up and soft-key bar.
#include "platform/dialog_manager.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "platform/display.h"
#include "platform/handset_keys.h"
#include "platform/host/host.h"
#include "platform/platform.h"
#include "platform/resource_store.h"
#include "platform/screen_image.h"
#include "platform/trace.h"
#include "platform/window_manager.h"

namespace {

// The size of SHMENUBARINFO on the handset, which its callers put in cbSize.
constexpr DWORD HANDSET_MENU_BAR_INFO_SIZE = 36;

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR;
}

bool IsPointerMessage(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP || message == WM_MOUSEWHEEL;
}

}  // namespace

DialogManager::DialogManager(Host& machine, WindowManager& windowManager, Display& screen, ResourceStore& store,
                             Trace& traceOut)
    : host(machine), windows(windowManager), display(screen), resources(store), trace(traceOut) {
    // Most runs show no dialog: the face is read when the first text is measured or drawn.
    text.OpenWhenUsed();
    text.SetFullerFace([this](std::vector<uint8_t>& bytes) { return host.FullDialogFont(bytes); });
}

DialogManager::~DialogManager() = default;

DialogManager* DialogManager::Of() {
    Platform* platform = Platform::CurrentOrNull();
    return platform != nullptr ? &platform->Dialogs() : nullptr;
}

DialogManager::Dialog* DialogManager::FindDialog(HWND window) const {
    for (const auto& dialog : dialogs) {
        if (dialog->window == window && window != nullptr) {
            return dialog.get();
        }
    }
    return nullptr;
}

DialogManager::Dialog* DialogManager::DialogOwning(HWND window) const {
    // A control's parent is its dialog; the soft-key bar is owned by its dialog.
    for (HWND at = window; at != nullptr; at = windows.Parent(at)) {
        if (Dialog* dialog = FindDialog(at)) {
            return dialog;
        }
    }
    return nullptr;
}

DialogManager::Control* DialogManager::FindControl(HWND window) const {
    auto found = controls.find(window);
    return found != controls.end() ? found->second.get() : nullptr;
}

HWND DialogManager::ActiveDialog() const {
    return dialogs.empty() ? nullptr : dialogs.back()->window;
}

int DialogManager::ScrollOffset(HWND window) const {
    Dialog* dialog = FindDialog(window);
    return dialog != nullptr ? dialog->scroll : 0;
}

const EditText* DialogManager::EditState(HWND edit) const {
    Control* control = FindControl(edit);
    return control != nullptr && control->kind == ControlKind::Edit ? &control->edit : nullptr;
}

bool DialogManager::ShowsCaret(HWND edit) const {
    Control* control = FindControl(edit);
    return control != nullptr && control->focused && control->TakesTyping();
}

bool DialogManager::TypingFieldFocused() const {
    return TypingField() != nullptr;
}

const EditText* DialogManager::TypingField() const {
    const Control* control = FindControl(windows.GetFocus());
    return control != nullptr && control->TakesTyping() ? &control->edit : nullptr;
}

void DialogManager::TellTextInput() {
    const bool typing = TypingFieldFocused();
    if (typing != textInputOn) {
        textInputOn = typing;
        host.TextInput(typing);
    }
}

RECT DialogManager::ScreenRectOf(HWND window) const {
    if (Dialog* dialog = FindDialog(window)) {
        return dialog->client;
    }
    Control* control = FindControl(window);
    Dialog* dialog = control != nullptr ? FindDialog(control->dialog) : nullptr;
    if (dialog == nullptr) {
        return RECT{0, 0, 0, 0};
    }
    const LONG dx = dialog->client.left;
    const LONG dy = dialog->client.top - dialog->scroll;
    return RECT{control->rect.left + dx, control->rect.top + dy, control->rect.right + dx, control->rect.bottom + dy};
}

RECT DialogManager::SoftKeyRect(int index) const {
    const int top = ScreenImage::HEIGHT - BarHeight();
    const int half = ScreenImage::WIDTH / 2;
    return index == 0 ? RECT{0, top, half, ScreenImage::HEIGHT}
                      : RECT{half, top, ScreenImage::WIDTH, ScreenImage::HEIGHT};
}

std::u16string DialogManager::SoftKeyLabel(int index) const {
    const Dialog* dialog = dialogs.empty() ? nullptr : dialogs.back().get();
    if (dialog == nullptr || dialog->menuBar == nullptr || index < 0 ||
        static_cast<size_t>(index) >= dialog->bar.buttons.size()) {
        return {};
    }
    return dialog->bar.buttons[static_cast<size_t>(index)].label;
}

INT_PTR DialogManager::RunModal(const void* dialogTemplate, HWND owner, DLGPROC procedure, LPARAM initParam) {
    Dialog* dialog = Open(dialogTemplate, owner, procedure, initParam);
    if (dialog == nullptr) {
        return -1;
    }
    ModalEnd end;
    RunLoop(*dialog, end);
    return Close(*dialog, end);
}

DialogManager::Dialog* DialogManager::Open(const void* dialogTemplate, HWND owner, DLGPROC procedure,
                                           LPARAM initParam) {
    RegisterClasses();
    // The game hands over a loaded resource; its bytes are the template's text.
    const char* bytes = static_cast<const char*>(dialogTemplate);
    if (resources.Owns(dialogTemplate)) {
        bytes = reinterpret_cast<const char*>(static_cast<const EmbeddedResource*>(dialogTemplate)->data);
    }
    auto record = std::make_unique<Dialog>();
    std::string error;
    if (bytes == nullptr || procedure == nullptr || !ParseDialogTemplate(bytes, record->layout, error)) {
        return nullptr;
    }
    if (owner != nullptr && !windows.IsWindow(owner)) {
        return nullptr;
    }
    Dialog& dialog = *record;
    dialog.procedure = procedure;
    dialog.owner = owner;
    dialog.caption = (dialog.layout.style & WS_CAPTION) == WS_CAPTION;
    const ScreenImage& screen = display.Screen();
    dialog.screenBefore.assign(screen.Pixels(), screen.Pixels() + ScreenImage::WIDTH * ScreenImage::HEIGHT);

    // Centred on the screen at its template size until the shell makes it full screen.
    const int width = std::min(DialogUnitsToX(dialog.layout.width), static_cast<int>(ScreenImage::WIDTH));
    const int height = DialogUnitsToY(dialog.layout.height);
    const int frameTop = dialog.caption ? CaptionHeight() : 0;
    const int left = (ScreenImage::WIDTH - width) / 2;
    const int top = std::max((ScreenImage::HEIGHT - height - frameTop) / 2, 0) + frameTop;
    dialog.client = RECT{left, top, left + width, top + height};

    const DWORD style = (dialog.layout.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    HWND window = windows.Create(dialog.layout.exStyle, DIALOG_CLASS, dialog.layout.caption.c_str(), style, left, top,
                                 width, height, owner, nullptr, Platform::ProgramInstance(), nullptr);
    if (window == nullptr) {
        return nullptr;
    }
    dialog.window = window;
    dialogs.push_back(std::move(record));
    trace.Line("dialog %u open", dialog.layout.number);
    CreateControls(dialog);
    LayOut(dialog, dialog.client);
    dialog.previousFocus = windows.GetFocus();

    HWND firstStop = nullptr;
    for (const auto& [handle, control] : controls) {
        if (control->dialog == window && (control->style & WS_TABSTOP) != 0 && firstStop == nullptr) {
            firstStop = handle;
        }
    }
    const BOOL setFocus = procedure(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstStop), initParam);
    if (!dialog.ended && windows.IsWindow(window)) {
        windows.Show(window, SW_SHOW);
        // The default focus goes to the first control that takes it, made by then (the procedure
        // may have added one); the window that had the focus hears WM_KILLFOCUS.
        HWND focus = nullptr;
        for (const auto& [handle, control] : controls) {
            if (control->dialog == window && (control->style & WS_TABSTOP) != 0 && windows.IsVisible(handle)) {
                focus = handle;
                break;
            }
        }
        HWND now = windows.GetFocus();
        if (setFocus || now == nullptr || DialogOwning(now) != &dialog) {
            windows.SetFocus(focus != nullptr ? focus : window);
        }
        windows.Invalidate(window, nullptr, TRUE);
    }
    return &dialog;
}

void DialogManager::RunLoop(Dialog& dialog, ModalEnd& end) {
    HWND window = dialog.window;
    while (!dialog.ended && windows.IsWindow(window)) {
        // Before each wait: the last message may have moved the focus into a field or out of it.
        TellTextInput();
        MSG message;
        const BOOL got = windows.Get(&message, nullptr, 0, 0);
        if (got == -1) {
            break;
        }
        if (got == 0) {
            // The program is quitting: the dialog goes first, the quit message is kept for the
            // loop outside.
            end.quit = true;
            end.quitCode = static_cast<int>(message.wParam);
            break;
        }
        const bool inside = message.hwnd != nullptr && DialogOwning(message.hwnd) != nullptr;
        if (!inside && message.hwnd != nullptr && TakeOutsideMessage(dialog, message, end)) {
            continue;
        }
        if (TranslateDialogKey(dialog, message) || TranslateDialogPointer(dialog, message)) {
            continue;
        }
        windows.Dispatch(&message);
    }
}

bool DialogManager::TakeOutsideMessage(Dialog& dialog, MSG& message, ModalEnd& end) {
    HWND window = dialog.window;
    if (message.message == WM_CLOSE) {
        // A close of the program while the dialog is up: the dialog closes as its own close asks,
        // then the window outside hears its close once the dialog is gone, so nothing the dialog's
        // caller still uses is torn down under it.
        end.closesAfter.push_back(message);
        windows.Send(window, WM_CLOSE, 0, 0);
        if (!dialog.ended) {
            End(window, IDCANCEL);
        }
        return true;
    }
    if (message.message == WM_SETFOCUS || message.message == WM_KILLFOCUS) {
        // The screen's focus comes and goes; inside a dialog it concerns the dialog's focused
        // control, not the window behind, which lost the focus when it opened. By the time a loss
        // arrives the window manager has let the focus go: the field that showed it hears of the
        // loss.
        HWND focus = windows.GetFocus();
        if (message.message == WM_KILLFOCUS) {
            for (const auto& [handle, control] : controls) {
                if (control->dialog == window && control->focused) {
                    focus = handle;
                }
            }
        }
        windows.Send(focus != nullptr && DialogOwning(focus) == &dialog ? focus : window, message.message, 0, 0);
        return true;
    }
    if (IsKeyMessage(message.message)) {
        // Keys belong to the dialog while it is open.
        HWND focus = windows.GetFocus();
        message.hwnd = focus != nullptr && DialogOwning(focus) == &dialog ? focus : window;
    }
    if (IsPointerMessage(message.message)) {
        // So does the pointer, wherever on the screen it is: the dialog is modal.
        message.hwnd = window;
    }
    return false;
}

INT_PTR DialogManager::Close(Dialog& dialog, const ModalEnd& end) {
    HWND window = dialog.window;
    HWND owner = dialog.owner;
    const INT_PTR result = dialog.ended ? dialog.result : IDCANCEL;
    const uint32_t number = dialog.layout.number;
    HWND restoreFocus = dialog.previousFocus;
    std::vector<uint32_t> before = std::move(dialog.screenBefore);
    if (windows.IsWindow(window)) {
        windows.Destroy(window);
    }
    // The record goes here: `dialog` is not used below.
    dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(), [&](const auto& d) { return d->window == window; }),
                  dialogs.end());
    for (auto it = controls.begin(); it != controls.end();) {
        it = it->second->dialog == window ? controls.erase(it) : std::next(it);
    }
    if (dialogs.empty()) {
        // The screen shows what it showed before until the window behind paints again.
        std::copy(before.begin(), before.end(), display.Screen().Pixels());
        display.ShowScreen();
    } else {
        windows.Invalidate(dialogs.back()->window, nullptr, TRUE);
    }
    trace.Line("dialog %u close %" PRIdPTR, number, result);
    if (restoreFocus == nullptr || !windows.IsWindow(restoreFocus)) {
        restoreFocus = owner != nullptr && windows.IsWindow(owner) ? owner : nullptr;
    }
    if (restoreFocus != nullptr) {
        windows.SetFocus(restoreFocus);
        for (HWND at = restoreFocus; at != nullptr; at = windows.Parent(at)) {
            windows.Invalidate(at, nullptr, TRUE);
        }
    }
    TellTextInput();
    if (end.quit) {
        windows.PostQuit(end.quitCode);
    }
    for (const MSG& close : end.closesAfter) {
        windows.Post(close.hwnd, close.message, close.wParam, close.lParam);
    }
    return result;
}

BOOL DialogManager::End(HWND window, INT_PTR result) {
    Dialog* dialog = FindDialog(window);
    if (dialog == nullptr) {
        return FALSE;
    }
    dialog->ended = true;
    dialog->result = result;
    return TRUE;
}

BOOL DialogManager::InitDialog(const SHINITDLGINFO& info) {
    Dialog* dialog = FindDialog(info.hDlg);
    if (dialog == nullptr) {
        return FALSE;
    }
    if ((info.dwMask & SHIDIM_FLAGS) != 0 && (info.dwFlags & SHIDIF_SIZEDLGFULLSCREEN) != 0) {
        // The whole screen but the caption (when there is one) and the soft-key bar below.
        const int top = dialog->caption ? CaptionHeight() : 0;
        LayOut(*dialog, RECT{0, top, ScreenImage::WIDTH, ScreenImage::HEIGHT - BarHeight()});
    }
    return TRUE;
}

BOOL DialogManager::CreateMenuBar(SHMENUBARINFO& info) {
    Dialog* dialog = FindDialog(info.hwndParent);
    if (dialog == nullptr || (info.cbSize != HANDSET_MENU_BAR_INFO_SIZE && info.cbSize != sizeof(SHMENUBARINFO))) {
        return FALSE;
    }
    const EmbeddedResource* data = resources.Find("menubar", info.nToolBarId);
    SoftKeyBar bar;
    if (data == nullptr || !ParseMenuBarData(data->data, data->size, bar)) {
        return FALSE;
    }
    for (SoftKeyButton& button : bar.buttons) {
        const std::u16string* label = resources.String(button.labelString);
        button.label = label != nullptr ? *label : std::u16string();
    }
    if (dialog->menuBar != nullptr) {
        windows.Destroy(dialog->menuBar);
    }
    const RECT area = SoftKeyRect(0);
    // Owned by the dialog, so it goes with it; never shown as a window of its own: the dialog's
    // picture draws it.
    HWND window = windows.Create(0, MENU_BAR_CLASS, u"", WS_POPUP, 0, area.top, ScreenImage::WIDTH, BarHeight(),
                                 dialog->window, nullptr, info.hInstRes, nullptr);
    if (window == nullptr) {
        return FALSE;
    }
    dialog->menuBar = window;
    dialog->bar = bar;
    info.hwndMB = window;
    Changed(dialog->window);
    return TRUE;
}

void DialogManager::SendBackToFocusWindow() {
    HWND focus = windows.GetFocus();
    if (focus == nullptr) {
        return;
    }
    // The focused window hears the Back key as the backspace key it stands for.
    windows.Send(focus, WM_KEYDOWN, VK_BACK, 1);
    windows.Send(focus, WM_CHAR, VK_BACK, 1);
    windows.Send(focus, WM_KEYUP, VK_BACK, static_cast<LPARAM>(0xC0000001u));
}

void DialogManager::PressSoftKey(Dialog& dialog, size_t index) {
    if (dialog.menuBar != nullptr && index < dialog.bar.buttons.size() &&
        (dialog.bar.buttons[index].state & TBSTATE_ENABLED) != 0) {
        SendCommand(dialog, static_cast<int>(dialog.bar.buttons[index].command));
    }
}

void DialogManager::SendCommand(Dialog& dialog, int command) {
    windows.Send(dialog.window, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(command)), 0);
}

int DialogManager::SetPageHeight(HWND window, int height) {
    Dialog* dialog = FindDialog(window);
    if (dialog == nullptr) {
        return 0;
    }
    if (dialog->pageHeight == std::max(height, 0)) {
        // Told again from a paint: laying out again would ask for one more paint, and so on.
        return dialog->scroll;
    }
    dialog->pageHeight = std::max(height, 0);
    // Laid out again where it stands: the page's height and the scroll kept within it.
    LayOut(*dialog, dialog->client);
    return dialog->scroll;
}

void DialogManager::Scroll(Dialog& dialog, int lines) {
    ScrollTo(dialog, dialog.scroll + lines * std::max(text.LineHeight(), 1));
}

void DialogManager::ScrollTo(Dialog& dialog, int offset) {
    const int clientHeight = dialog.client.bottom - dialog.client.top;
    const int most = std::max(dialog.contentHeight - clientHeight, 0);
    const int scroll = std::clamp(offset, 0, most);
    if (scroll != dialog.scroll) {
        dialog.scroll = scroll;
        Changed(dialog.window);
    }
}

bool DialogManager::Scrolls(const Dialog& dialog) const {
    return (dialog.layout.style & WS_VSCROLL) != 0 && dialog.contentHeight > dialog.client.bottom - dialog.client.top;
}

// The keys a dialog takes before its controls: the soft keys give their commands, Back gives
// Cancel unless the dialog took it over, the action key gives OK (outside a field being typed
// into), and up and down scroll a page taller than the screen.
bool DialogManager::TranslateDialogKey(Dialog& dialog, const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) {
        return false;
    }
    const bool down = message.message == WM_KEYDOWN;
    const auto key = static_cast<UINT>(message.wParam);
    switch (key) {
        case KEY_LEFT_SOFT:
        case KEY_RIGHT_SOFT:
            if (down) {
                PressSoftKey(dialog, key == KEY_LEFT_SOFT ? 0 : 1);
            }
            return true;
        case VK_ESCAPE: {
            auto found = dialog.bar.overrides.find(VK_ESCAPE);
            const DWORD flags = dialog.menuBar != nullptr && found != dialog.bar.overrides.end() ? found->second : 0;
            if ((flags & SHMBOF_NOTIFY) != 0) {
                const LPARAM modifiers = down ? 0 : MOD_KEYUP;
                windows.Send(dialog.window, WM_HOTKEY, VK_ESCAPE, modifiers | (static_cast<LPARAM>(VK_ESCAPE) << 16));
            }
            if (down && (flags & SHMBOF_NODEFAULT) == 0) {
                SendCommand(dialog, IDCANCEL);
            }
            return true;
        }
        case VK_RETURN: {
            // In a field being typed into the action key is not OK: the desktop gives it for the
            // space bar too, and a name with a space must not end the dialog half typed. The
            // dialog's own soft key ends it.
            const Control* focused = FindControl(windows.GetFocus());
            if (focused != nullptr && focused->dialog == dialog.window && focused->TakesTyping()) {
                return false;
            }
            if (down) {
                SendCommand(dialog, IDOK);
            }
            return true;
        }
        case VK_UP:
        case VK_DOWN: {
            if (!Scrolls(dialog)) {
                return false;
            }
            if (down) {
                Scroll(dialog, key == VK_UP ? -1 : 1);
            }
            return true;
        }
        default:
            return false;
    }
}

void DialogManager::Changed(HWND window) {
    if (Dialog* dialog = DialogOwning(window)) {
        windows.Invalidate(dialog->window, nullptr, TRUE);
    }
}

LRESULT DialogManager::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogManager* self = Of();
    Dialog* dialog = self != nullptr ? self->FindDialog(window) : nullptr;
    if (dialog == nullptr) {
        // Before the record knows its window (WM_CREATE) and after it is gone.
        return message == WM_CLOSE ? 0 : DefWindowProcW(window, message, wParam, lParam);
    }
    return self->HandleDialog(*dialog, message, wParam, lParam);
}

LRESULT DialogManager::HandleDialog(Dialog& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = dialog.window;
    if (message == WM_PAINT) {
        Paint(dialog);
        return 0;
    }
    const BOOL handled = dialog.procedure(window, message, wParam, lParam);
    if (handled) {
        return handled;
    }
    switch (message) {
        case WM_CLOSE:
            // A dialog that does not handle its close is cancelled.
            SendCommand(dialog, IDCANCEL);
            return 0;
        case WM_SETTEXT: {
            const LRESULT result = windows.DefaultProc(window, message, wParam, lParam);
            Changed(window);
            return result;
        }
        default:
            return windows.DefaultProc(window, message, wParam, lParam);
    }
}

LRESULT DialogManager::MenuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogManager* self = Of();
    if (self != nullptr && message == SHCMBM_OVERRIDEKEY) {
        for (const auto& dialog : self->dialogs) {
            if (dialog->menuBar == window) {
                // The low word says which flags change, the high word what they become.
                const auto mask = static_cast<DWORD>(LOWORD(static_cast<uintptr_t>(lParam)));
                const auto value = static_cast<DWORD>(HIWORD(static_cast<uintptr_t>(lParam)));
                DWORD& flags = dialog->bar.overrides[static_cast<UINT>(wParam)];
                flags = (flags & ~mask) | (value & mask);
                return TRUE;
            }
        }
        return FALSE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
