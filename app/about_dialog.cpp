#include "app/about_dialog.h"

#include "app/help_dialog.h"
#include "app/surfaces.h"
#include "platform/dialog.h"
#include "platform/resource.h"
#include "platform/window.h"

namespace {

// The one text buffer LoadText fills; each call overwrites the text of the previous one.
WCHAR loadTextBuffer[LOAD_TEXT_SIZE];

// A missing string gives the control an empty text.
void SetText(HWND window, const WCHAR* text) {
    SetWindowTextW(window, text != nullptr ? text : u"");
}

}  // namespace

const WCHAR* LoadText(UINT id) {
    if (LoadStringW(appInstance, id, loadTextBuffer, LOAD_TEXT_SIZE) <= 0) {
        return nullptr;
    }
    return loadTextBuffer;
}

BOOL AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            if (!InitSoftKeyDialog(dialog, static_cast<UINT>(lParam))) {
                return TRUE;
            }
            // Each text is used before the next LoadText overwrites the shared buffer.
            SetText(dialog, LoadText(IDS_ABOUT_TITLE));
            SetText(GetDlgItem(dialog, IDC_ABOUT_VERSION), LoadText(IDS_VERSION));
            SetText(GetDlgItem(dialog, IDC_ABOUT_PRODUCT), LoadText(IDS_PRODUCT));
            SetText(GetDlgItem(dialog, IDC_ABOUT_CREDITS), LoadText(IDS_CREDITS));
            return TRUE;
        case WM_COMMAND: {
            const int command = LOWORD(wParam);
            if (command == IDOK || command == IDCANCEL || command == IDM_DONE) {
                EndDialog(dialog, command);
                return TRUE;
            }
            return FALSE;
        }
        case WM_CLOSE:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

INT_PTR ShowAboutDialog(HWND owner) {
    return OpenSoftKeyDialog(IDD_ABOUT, owner, AboutDialogProc, IDR_ABOUT_BAR);
}
