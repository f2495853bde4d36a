// The Help dialog: a one-screen summary of the rules and keys, full screen with a soft-key bar,
// and the set-up the Help and About dialogs share.
#pragma once

#include "platform/types.h"

constexpr int IDD_HELP = 104;
constexpr UINT IDR_HELP_BAR = 151;
constexpr int IDM_DONE = 40032;
// The Help bar's right soft key: it has no label and does nothing.
constexpr int IDM_HELP_RIGHT_KEY = 40045;

// Makes the dialog full screen and gives it the soft-key bar `bar`. When either step fails the
// dialog is ended at once with -1 and false is answered.
bool InitSoftKeyDialog(HWND dialog, UINT bar);

// Opens the dialog template `templateId` modally with `procedure`, the soft-key bar number as its
// initialisation parameter. The dialog's result, or -1 when the template is missing.
INT_PTR OpenSoftKeyDialog(int templateId, HWND owner, DLGPROC procedure, UINT bar);
// Opens the dialog template `templateId` modally with `procedure` and the initialisation
// parameter given. The dialog's result, or -1 when the template is missing.
INT_PTR OpenDialogTemplate(int templateId, HWND owner, DLGPROC procedure, LPARAM initParam);

BOOL HelpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The Help dialog, modal, with no owner window.
INT_PTR ShowHelpDialog();
