// The high-score dialog: the table on a full screen, and for a new score a name field over its row.
#include <algorithm>

#include "platform/crt.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "store/high_score_table.h"

namespace {

constexpr int IDD_HIGHSCORES = 402;
// The dialog shares the Help dialog's soft-key bar: "Done" on the left, an unused right key.
constexpr UINT IDR_HELP_BAR = 151;
constexpr int IDM_DONE = 40032;
constexpr int IDC_HIGHSCORE_NAME = 60012;
constexpr DWORD MENU_BAR_INFO_SIZE = 36;
// The Back key is taken over for the press and the release: no default action, a WM_HOTKEY instead.
constexpr LPARAM BACK_KEY_OVERRIDE = (SHMBOF_NODEFAULT | SHMBOF_NOTIFY) | ((SHMBOF_NODEFAULT | SHMBOF_NOTIFY) << 16);
constexpr LPARAM HOTKEY_RELEASED = 0x1000;

constexpr int ROW_TOP = 18;
constexpr int ROW_STEP = 16;
constexpr int NAME_X = 5;
constexpr int SCORE_X = 120;
constexpr int FIELD_WIDTH = 113;
constexpr int FIELD_HEIGHT = 18;

// The module instance of the dialog that runs: the name field is made from it.
HINSTANCE dialogInstance = nullptr;

INT_PTR RunDialog(HINSTANCE instance, HWND window, LPARAM row) {
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCE(IDD_HIGHSCORES), RT_DIALOG);
    HGLOBAL loaded = resource != nullptr ? LoadResource(instance, resource) : nullptr;
    auto dialogTemplate = static_cast<LPCDLGTEMPLATE>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (dialogTemplate == nullptr) {
        return -1;
    }
    dialogInstance = instance;
    const INT_PTR result =
        DialogBoxIndirectParamW(instance, dialogTemplate, window, HighScoreTable::HighScoreDialogProc, row);
    dialogInstance = nullptr;
    return result;
}

BOOL InitDialog(HWND dialog, LPARAM row) {
    SHINITDLGINFO info{};
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = dialog;
    info.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
    SHMENUBARINFO menuBar{};
    menuBar.cbSize = MENU_BAR_INFO_SIZE;
    menuBar.hwndParent = dialog;
    menuBar.nToolBarId = IDR_HELP_BAR;
    menuBar.hInstRes = dialogInstance;
    if (!SHInitDialog(&info) || !SHCreateMenuBar(&menuBar)) {
        EndDialog(dialog, -1);
    }
    HighScoreTable* table = HighScoreTable::currentTable;
    HighScoreTable::editRow = static_cast<int>(row) - 1;
    HighScoreTable::nameEdit = nullptr;
    if (row > 0 && row <= HIGH_SCORE_ENTRIES && table != nullptr && table->entries != nullptr) {
        // The field lies exactly over the new entry's row and starts with its "???".
        HighScoreTable::nameEdit = CreateWindowExW(
            0, u"edit", table->entries[row - 1].name, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, NAME_X,
            ROW_STEP * static_cast<int>(row) + 2, FIELD_WIDTH, FIELD_HEIGHT, dialog,
            reinterpret_cast<HMENU>(static_cast<uintptr_t>(IDC_HIGHSCORE_NAME)), dialogInstance, nullptr);
        if (HighScoreTable::nameEdit != nullptr) {
            SendMessageW(HighScoreTable::nameEdit, EM_LIMITTEXT, HIGH_SCORE_NAME_TYPED, 0);
            ShowWindow(HighScoreTable::nameEdit, SW_SHOW);
            // All of "???" selected: the first key typed replaces it.
            SendMessageW(HighScoreTable::nameEdit, EM_SETSEL, 0, -1);
        }
    }
    // Back deletes in the name field instead of closing the dialog.
    SendMessageW(menuBar.hwndMB, SHCMBM_OVERRIDEKEY, VK_ESCAPE, BACK_KEY_OVERRIDE);
    return TRUE;
}

void Paint(HWND dialog) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    RECT client{};
    GetClientRect(dialog, &client);
    DrawTextW(dc, u"HIGH SCORES", -1, &client, DT_CENTER | DT_SINGLELINE);
    HighScoreTable* table = HighScoreTable::currentTable;
    const HighScoreEntry* entries = table != nullptr ? table->entries : nullptr;
    for (int i = 0; entries != nullptr && i < HIGH_SCORE_ENTRIES && entries[i].valid; ++i) {
        const int y = ROW_TOP + ROW_STEP * i;
        ExtTextOutW(dc, NAME_X, y, ETO_OPAQUE, nullptr, entries[i].name, static_cast<UINT>(wcslen(entries[i].name)),
                    nullptr);
        // Seven digits with leading zeros. A score from a damaged file may be negative (it keeps
        // its sign) or longer: such a one moves left as far as it must to show whole.
        WCHAR score[16];
        if (entries[i].score < 0) {
            swprintf(score, 16, u"%07d", static_cast<int>(entries[i].score));
        } else {
            swprintf(score, 16, u"%07u", static_cast<unsigned>(entries[i].score));
        }
        RECT extent{};
        DrawTextW(dc, score, -1, &extent, DT_CALCRECT | DT_SINGLELINE);
        const int x = std::min(SCORE_X, static_cast<int>(client.right - (extent.right - extent.left)));
        ExtTextOutW(dc, x, y, ETO_OPAQUE, nullptr, score, static_cast<UINT>(wcslen(score)), nullptr);
    }
    EndPaint(dialog, &paint);
}

BOOL Command(HWND dialog, int command) {
    if (command != IDOK && command != IDM_DONE) {
        return FALSE;
    }
    HighScoreTable* table = HighScoreTable::currentTable;
    const int row = HighScoreTable::editRow;
    if (HighScoreTable::nameEdit != nullptr && table != nullptr && table->entries != nullptr && row >= 0 &&
        row < HIGH_SCORE_ENTRIES) {
        WCHAR name[HIGH_SCORE_NAME_TYPED + 1];
        name[0] = 0;
        GetWindowTextW(HighScoreTable::nameEdit, name, HIGH_SCORE_NAME_TYPED + 1);
        name[HIGH_SCORE_NAME_TYPED] = 0;
        wcscpy(table->entries[row].name, name);
    }
    EndDialog(dialog, command);
    return TRUE;
}

}  // namespace

HighScoreTable* HighScoreTable::currentTable = nullptr;
int HighScoreTable::editRow = -1;
HWND HighScoreTable::nameEdit = nullptr;

int HighScoreTable::Show(HINSTANCE instance, HWND window) {
    HighScoreEntry table[HIGH_SCORE_ENTRIES];
    Load(table, -1);
    entries = table;
    currentTable = this;
    RunDialog(instance, window, 0);
    entries = nullptr;
    currentTable = nullptr;
    nameEdit = nullptr;
    return 1;
}

int HighScoreTable::EnterScore(HINSTANCE instance, HWND window, int32_t score) {
    HighScoreEntry table[HIGH_SCORE_ENTRIES];
    const int row = Load(table, score);
    entries = table;
    currentTable = this;
    RunDialog(instance, window, row);
    // With no row for the score (the file could not be read, or changed since Qualifies and has
    // no room for it) the table read holds nothing new: the file is left as it is rather than
    // rewritten, so no entry it holds can be lost.
    if (row > 0) {
        Save();
    }
    entries = nullptr;
    currentTable = nullptr;
    nameEdit = nullptr;
    return 1;
}

BOOL HighScoreTable::HighScoreDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return InitDialog(dialog, lParam);
        case WM_PAINT:
            Paint(dialog);
            return TRUE;
        case WM_COMMAND:
            return Command(dialog, LOWORD(wParam));
        case WM_CLOSE:
            // The name typed so far is not taken: the score keeps "???".
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case WM_HOTKEY:
            if (HIWORD(static_cast<uintptr_t>(lParam)) == VK_ESCAPE && (lParam & HOTKEY_RELEASED) != 0) {
                SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam);
            }
            return FALSE;
        default:
            return FALSE;
    }
}
