// The dialog free functions, on the platform's DialogManager. Without a platform they fail.
#include "platform/dialog.h"

#include <algorithm>

#include "platform/dialog_manager.h"
#include "platform/platform.h"

namespace {

// Asked anew on each call and not kept, so none of the functions here can hold on to a manager
// whose platform is gone. Null means there is no current platform; each caller tests for it and
// answers with its own failure value.
DialogManager* Dialogs() {
    Platform* platform = Platform::CurrentOrNull();
    return platform != nullptr ? &platform->Dialogs() : nullptr;
}

}  // namespace

INT_PTR DialogBoxIndirectParamW(HINSTANCE /*instance*/, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam) {
    DialogManager* dialogs = Dialogs();
    // Failure is -1 and not 0, since 0 is a result a procedure may well pass to EndDialog.
    return dialogs != nullptr ? dialogs->RunModal(dialogTemplate, owner, procedure, initParam) : -1;
}

HWND GetOpenDialog() {
    DialogManager* dialogs = Dialogs();
    return dialogs != nullptr ? dialogs->ActiveDialog() : nullptr;
}

namespace {

// Both text readers come through here; `everything` alone tells the whole page from what shows
// now. With no platform, no buffer or no room it answers 0 and leaves the buffer untouched.
int CopyDialogText(HWND dialog, bool everything, LPWSTR buffer, int maxCount) {
    DialogManager* dialogs = Dialogs();
    if (dialogs == nullptr || buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    const std::u16string text = dialogs->ShownText(dialog, everything);
    // One unit is held back for the terminator, which u16string::copy does not write. With
    // maxCount 10, a text of 12 units is cut to 9 and the 0 goes to buffer[9]; with maxCount 1 the
    // buffer becomes an empty string and the answer is 0.
    const size_t copied = std::min(text.size(), static_cast<size_t>(maxCount - 1));
    text.copy(buffer, copied);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}

}  // namespace

int GetDialogShownText(HWND dialog, LPWSTR buffer, int maxCount) {
    return CopyDialogText(dialog, false, buffer, maxCount);
}

int GetDialogText(HWND dialog, LPWSTR buffer, int maxCount) {
    return CopyDialogText(dialog, true, buffer, maxCount);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogManager* dialogs = Dialogs();
    return dialogs != nullptr ? dialogs->End(dialog, result) : FALSE;
}

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL /*redraw*/) {
    DialogManager* dialogs = Dialogs();
    if (dialogs == nullptr || info == nullptr || bar != SB_VERT || (info->fMask & SIF_RANGE) == 0) {
        return 0;
    }
    // Both ends of the range count, so nMin 0 and nMax 299 make a page 300 pixels tall. The page
    // size and position in `info` are not read.
    return dialogs->SetPageHeight(window, info->nMax - info->nMin + 1);
}

BOOL SHInitDialog(SHINITDLGINFO* info) {
    DialogManager* dialogs = Dialogs();
    // The null test has to come before the call, because the manager takes the structure by
    // reference.
    return dialogs != nullptr && info != nullptr ? dialogs->InitDialog(*info) : FALSE;
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    DialogManager* dialogs = Dialogs();
    return dialogs != nullptr && info != nullptr ? dialogs->CreateMenuBar(*info) : FALSE;
}

// The handset's call carries the Back key's WM_HOTKEY; every press means the same backspace.
void SHSendBackToFocusWindow(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (DialogManager* dialogs = Dialogs()) {
        dialogs->SendBackToFocusWindow();
    }
}
