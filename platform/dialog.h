// Modal dialogs, the edit control and the Smartphone shell's dialog helpers.
#pragma once

#include "platform/types.h"

struct DLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
// Beside the handset's functions: the innermost open modal dialog, or none.
HWND GetOpenDialog();
// Beside the handset's functions, for reading a dialog aloud: its title, then each static text and
// field that shows on the screen now, top to bottom, one a line ('\n' between). Copies at most
// maxCount - 1 code units and a terminator; answers the number copied (0 for a window that is no
// open dialog).
int GetDialogShownText(HWND dialog, LPWSTR buffer, int maxCount);
// The same with every text of the page, scrolled into view or not.
int GetDialogText(HWND dialog, LPWSTR buffer, int maxCount);

// Edit control.
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LIMITTEXT = 0x00C5;

// Shell dialog helpers.
constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;

struct SHINITDLGINFO {
    // dwFlags is read only when this holds SHIDIM_FLAGS.
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};

struct SHMENUBARINFO {
    // Must be 36 or this build's sizeof, otherwise no bar is made.
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    // Written only when SHCreateMenuBar succeeds.
    HWND hwndMB;
    COLORREF clrBk;
};

// wParam is the key. The low word of lParam selects the flags to change, the high word gives their
// new values: 0x00010003 sets SHMBOF_NODEFAULT and clears SHMBOF_NOTIFY.
constexpr UINT SHCMBM_OVERRIDEKEY = WM_USER + 403;
constexpr LPARAM SHMBOF_NODEFAULT = 0x00000001;
constexpr LPARAM SHMBOF_NOTIFY = 0x00000002;

// A dialog that draws its own page tells how tall the page is with the range of its vertical
// scroll bar (nMax + 1 pixels from nMin 0); a page taller than the dialog then scrolls as one made
// of controls does (Up, Down, dragging, the wheel), when its template has WS_VSCROLL.
constexpr int SB_VERT = 1;
constexpr UINT SIF_RANGE = 0x0001;
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
// The position the page is scrolled to now; 0 for a window that is no open dialog.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);

BOOL SHInitDialog(SHINITDLGINFO* info);
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
void SHSendBackToFocusWindow(UINT message, WPARAM wParam, LPARAM lParam);
