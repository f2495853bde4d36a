/*
 * Opens modal dialogs from templates and gives them a full-screen layout with a soft-key bar. The
 * bar's number travels as the initialisation parameter: OpenSoftKeyDialog puts it in, and the
 * dialog procedure takes it out of lParam at WM_INITDIALOG and hands it to InitSoftKeyDialog. The
 * templates and bars are looked up in appInstance, which has to be set before a dialog is opened.
 */
#include "app/help_dialog.h"

#include "app/surfaces.h"
#include "platform/dialog.h"
#include "platform/resource.h"
#include "platform/window.h"

namespace {

// The size the handset's shell expects in SHMENUBARINFO.cbSize.
constexpr DWORD MENU_BAR_INFO_SIZE = 36;

}  // namespace

bool InitSoftKeyDialog(HWND dialog, UINT bar) {
    SHINITDLGINFO info{};
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = dialog;
    info.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
    bool ok = SHInitDialog(&info) != FALSE;
    if (ok) {
        SHMENUBARINFO menuBar{};
        menuBar.cbSize = MENU_BAR_INFO_SIZE;
        menuBar.hwndParent = dialog;
        menuBar.dwFlags = 0;
        menuBar.nToolBarId = bar;
        menuBar.hInstRes = appInstance;
        ok = SHCreateMenuBar(&menuBar) != FALSE;
    }
    if (!ok) {
        // Ending with -1 gives the caller of the modal open the same answer as a missing template.
        EndDialog(dialog, -1);
    }
    return ok;
}

INT_PTR OpenSoftKeyDialog(int templateId, HWND owner, DLGPROC procedure, UINT bar) {
    return OpenDialogTemplate(templateId, owner, procedure, static_cast<LPARAM>(bar));
}

INT_PTR OpenDialogTemplate(int templateId, HWND owner, DLGPROC procedure, LPARAM initParam) {
    HRSRC resource = FindResourceW(appInstance, MAKEINTRESOURCE(static_cast<uintptr_t>(templateId)), RT_DIALOG);
    HGLOBAL loaded = resource != nullptr ? LoadResource(appInstance, resource) : nullptr;
    auto dialogTemplate = static_cast<LPCDLGTEMPLATE>(loaded != nullptr ? LockResource(loaded) : nullptr);
    // Each lookup above runs only if the one before it succeeded, so this one test covers a
    // template that was not found, not loaded or not locked.
    if (dialogTemplate == nullptr) {
        return -1;
    }
    return DialogBoxIndirectParamW(appInstance, dialogTemplate, owner, procedure, initParam);
}

BOOL HelpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // The answer is not needed here: on failure the dialog has already been ended.
            InitSoftKeyDialog(dialog, static_cast<UINT>(lParam));
            return TRUE;
        case WM_COMMAND: {
            const int command = LOWORD(wParam);
            // Only "Done" and OK close the page; Cancel and the unlabelled right key are ignored.
            if (command == IDOK || command == IDM_DONE) {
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

INT_PTR ShowHelpDialog() {
    return OpenSoftKeyDialog(IDD_HELP, nullptr, HelpDialogProc, IDR_HELP_BAR);
}
