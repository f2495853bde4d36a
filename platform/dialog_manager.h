// The dialog machinery: modal dialogs made from templates, their controls (static texts, icons,
// bitmaps, edit fields), the shell's full-screen set-up and soft-key bar, the keys of a dialog,
// and the picture of the dialog that the screen shows while it is open.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/edit_text.h"
#include "platform/gdi.h"
#include "platform/image_codec.h"
#include "platform/soft_key_bar.h"
#include "platform/text_renderer.h"
#include "platform/types.h"

class Host;
class WindowManager;
class Display;
class ResourceStore;
class Trace;

class DialogManager {
public:
    // Window classes of the controls; "edit" is also the class the game creates its field with.
    static constexpr const WCHAR* DIALOG_CLASS = u"Dialog";
    static constexpr const WCHAR* STATIC_CLASS = u"static";
    static constexpr const WCHAR* EDIT_CLASS = u"edit";
    static constexpr const WCHAR* MENU_BAR_CLASS = u"SoftKeyBar";
    // The key-up flag of WM_HOTKEY's low word.
    static constexpr LPARAM MOD_KEYUP = 0x1000;

    DialogManager(Host& host, WindowManager& windows, Display& display, ResourceStore& resources, Trace& trace);
    ~DialogManager();
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // DialogBoxIndirectParamW: the template is a loaded RT_DIALOG resource (or its bytes). Runs
    // the dialog's own message loop until EndDialog and answers its result; -1 when the template
    // cannot be read or the window cannot be made.
    INT_PTR RunModal(const void* dialogTemplate, HWND owner, DLGPROC procedure, LPARAM initParam);
    BOOL End(HWND dialog, INT_PTR result);
    BOOL InitDialog(const SHINITDLGINFO& info);
    BOOL CreateMenuBar(SHMENUBARINFO& info);
    // The focused control hears Back as the backspace it stands for.
    void SendBackToFocusWindow();

    // GDI text into the dialog that is being painted; nothing happens outside a dialog's paint.
    int DrawText(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format);
    BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length);
    // SetDIBitsToDevice into the dialog that is being painted.
    int DrawBits(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT startScan, UINT lines,
                 const void* bits, const BITMAPINFO& info);
    // The height of a page the dialog draws itself (SetScrollInfo); the scroll position after it.
    int SetPageHeight(HWND dialog, int height);

    // What tests and the hosts look at.
    HWND ActiveDialog() const;  // the innermost open dialog, or none
    // The dialog's title, then the text of each static text and field that shows on the screen
    // now (the page scrolled as it is), top to bottom and then left to right, one a line.
    // With everything set, every text of the page whether scrolled into view or not.
    std::u16string ShownText(HWND dialog, bool everything = false) const;
    int ScrollOffset(HWND dialog) const;
    // Where a control or a dialog's client area is on the screen now (scrolling included).
    RECT ScreenRectOf(HWND window) const;
    // The screen rectangle of soft key 0 (left) or 1 (right) of the active dialog's bar.
    RECT SoftKeyRect(int index) const;
    // What soft key 0 (left) or 1 (right) of the active dialog's bar says; empty without a dialog,
    // a bar, such a button or a label.
    std::u16string SoftKeyLabel(int index) const;
    const EditText* EditState(HWND edit) const;
    // Whether a field shows its caret: it has the focus, and the screen has it too.
    bool ShowsCaret(HWND edit) const;
    // That field's text and limit while it has the focus, else null.
    const EditText* TypingField() const;
    const TextRenderer& Text() const { return text; }

    // The window procedures of the classes above.
    static LRESULT DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT MenuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct Control {
        HWND window = nullptr;
        HWND dialog = nullptr;
        ControlKind kind = ControlKind::Text;
        DWORD style = 0;
        RECT rect{};  // in the dialog's client area, before scrolling
        ArgbImage picture;
        EditText edit;
        bool focused = false;
        int scrollX = 0;            // a single-line edit scrolled to keep its caret in view
        bool fromTemplate = false;  // made from the dialog's template, not by the dialog later
        int templateBottom = 0;     // where the template's box ended, before a picture grew it

        // A field the player types into: an edit control that is not read-only.
        bool TakesTyping() const { return kind == ControlKind::Edit && (style & ES_READONLY) == 0; }
    };
    struct Dialog {
        HWND window = nullptr;
        HWND owner = nullptr;
        HWND previousFocus = nullptr;
        DLGPROC procedure = nullptr;
        DialogTemplate layout;
        bool ended = false;
        INT_PTR result = 0;
        bool caption = false;
        RECT client{};  // the client area on the screen
        int contentHeight = 0;
        int pictureRoom = 0;  // how much taller the page is for pictures drawn at their own size
        int pageHeight = 0;   // the page the dialog draws itself, as its scroll range gives it
        int scroll = 0;
        HWND menuBar = nullptr;
        SoftKeyBar bar;
        std::vector<uint32_t> screenBefore;  // what the screen showed when the dialog opened
        Canvas* canvas = nullptr;            // set while the dialog is being painted
        // The pointer while it is down: the soft key it went down on (-1: none), or the page
        // dragged from pressY while the scroll was pressScroll.
        bool pressed = false;
        int pressedKey = -1;
        int pressY = 0;
        int pressScroll = 0;
    };

    static DialogManager* Of();
    Dialog* FindDialog(HWND window) const;
    Dialog* DialogOwning(HWND window) const;  // the dialog of a control, or the dialog itself
    Control* FindControl(HWND window) const;
    // A control record for a window being created, with what every kind keeps of its creation.
    std::unique_ptr<Control> NewControl(HWND window, LPARAM createParam) const;

    // Set-up (dialog_controls.cpp).
    void RegisterClasses();
    bool CreateControls(Dialog& dialog);
    void LayOut(Dialog& dialog, const RECT& client);
    int DialogUnitsToX(int units) const;
    int DialogUnitsToY(int units) const;
    ArgbImage LoadIcon(uint32_t number, int width, int height) const;
    ArgbImage LoadBitmap(uint32_t number) const;
    void MakeRoomForPictures(Dialog& dialog);
    LRESULT HandleStatic(Control& control, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEdit(Control& control, UINT message, WPARAM wParam, LPARAM lParam);

    // What the modal loop leaves for the dialog's close: a quit to pass on, and closes of windows
    // outside it to deliver once it is gone.
    struct ModalEnd {
        bool quit = false;
        int quitCode = 0;
        std::vector<MSG> closesAfter;
    };

    // The modal dialog's life (dialog_manager.cpp): made from its template with its controls and
    // focus (null when it cannot be), its loop, and its close, which answers its result.
    Dialog* Open(const void* dialogTemplate, HWND owner, DLGPROC procedure, LPARAM initParam);
    void RunLoop(Dialog& dialog, ModalEnd& end);
    // A message for a window outside the dialog: true when taken here (a close, the screen's
    // focus); else keys and the pointer are turned to the dialog.
    bool TakeOutsideMessage(Dialog& dialog, MSG& message, ModalEnd& end);
    INT_PTR Close(Dialog& dialog, const ModalEnd& end);

    // The keys (dialog_manager.cpp).
    // Whether the focus is in a field the player types into, and telling the host when that changes.
    bool TypingFieldFocused() const;
    void TellTextInput();
    bool TranslateDialogKey(Dialog& dialog, const MSG& message);
    // The pointer in a dialog (dialog_pointer.cpp): soft keys, dragging and the wheel, fields.
    bool TranslateDialogPointer(Dialog& dialog, const MSG& message);
    void PressSoftKey(Dialog& dialog, size_t index);
    void SendCommand(Dialog& dialog, int command);
    void Scroll(Dialog& dialog, int lines);
    void ScrollTo(Dialog& dialog, int offset);
    bool Scrolls(const Dialog& dialog) const;
    LRESULT HandleDialog(Dialog& dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void Changed(HWND window);

    // The picture (dialog_painter.cpp).
    void Paint(Dialog& dialog);
    void PaintControl(Canvas& canvas, Control& control);
    void PaintEdit(Canvas& canvas, Control& control, const RECT& rect);
    void PaintFrame(Canvas& canvas, const Dialog& dialog);
    int CaptionHeight() const;
    int BarHeight() const;

    Host& host;
    WindowManager& windows;
    Display& display;
    ResourceStore& resources;
    Trace& trace;
    TextRenderer text;
    std::vector<std::unique_ptr<Dialog>> dialogs;  // open dialogs, innermost last
    std::map<HWND, std::unique_ptr<Control>> controls;
    bool classesRegistered = false;
    bool creatingFromTemplate = false;
    bool textInputOn = false;  // what the host was last told
};
