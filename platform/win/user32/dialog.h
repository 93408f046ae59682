// Dialogs: made from the extended templates in a module's resources, run modally or left open
// (modeless), with the keyboard handling of the dialog manager.
//
// Dialog units become pixels by the base units of the template's font (the system font without
// one): its average character width and its height, 6 x 13 pixels for MS Sans Serif 8 and 8 x 16
// for 10 points, so that x * width / 4 and y * height / 8, rounded. A modal run disables its
// owner and, while its queue is empty, lets the person at the screen take a step
// (machine/user.h); a step that is missing or cannot be taken ends the run with -1 and fails the
// test with what the dialog shows.
#pragma once

#include "win/user32/window.h"

// Runs the dialog until EndDialog and answers its result; -1 when it cannot be made. A dialog
// ended while it initialises is never shown. The owner is the given window's top-level window.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC procedure,
                        LPARAM init_param);
// A modeless dialog, shown when its template says WS_VISIBLE; null when it cannot be made.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR template_name, HWND parent, DLGPROC procedure,
                        LPARAM init_param);
// Ends a modal run once the current message is handled; the dialog is hidden at once and its
// owner enabled again. A modeless dialog is only hidden.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The dialog class's window procedure: the dialog procedure first, then the defaults (Escape and
// the close box as IDCANCEL, the default button, the focus).
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Handles a message meant for the dialog or one of its controls: Escape gives IDCANCEL (unless
// that button is disabled), Enter the focused push button or the default id (IDOK when none),
// Tab the next tab stop; every other message is translated and dispatched. FALSE for a message
// of another window.
BOOL IsDialogMessageA(HWND dialog, LPMSG message);
// The next (or previous) control with WS_TABSTOP and WS_VISIBLE, not WS_DISABLED, after
// `control`, around the end; the first one for a null control.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks button `check` and unchecks the others with ids first to last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

#define DialogBoxParam DialogBoxParamA
#define CreateDialogParam CreateDialogParamA
#define IsDialogMessage IsDialogMessageA
#define DefDlgProc DefDlgProcA
#define SetDlgItemText SetDlgItemTextA
#define GetDlgItemText GetDlgItemTextA
#define SendDlgItemMessage SendDlgItemMessageA
