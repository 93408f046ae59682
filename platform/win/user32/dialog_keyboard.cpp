// The dialog manager's keyboard: Escape, Enter and Tab, and the order of tab stops.
#include <algorithm>

#include "win/user32/controls.h"
#include "win/user32/dialog_manager.h"

namespace {

// The dialog's controls in tab order: its children, and the children of those that hold
// controls of their own (WS_EX_CONTROLPARENT), in window order.
void tab_order(HWND parent, std::vector<HWND>& out) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The container itself is not listed; its children take its place in the order. A page
        // inside a dialog is therefore tabbed through as if its controls lay directly in the
        // dialog.
        if (GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
            tab_order(child, out);
        else
            out.push_back(child);
    }
}

// The control's own styles decide, so that a dialog not shown yet has its tab stops.
bool is_tab_stop(HWND control) {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The command is sent even when no control has the id, with a null lparam, so Escape still reaches
// a dialog without a Cancel button.
void send_command(HWND dialog, int id) {
    const HWND control = GetDlgItem(dialog, id);
    // A disabled button cannot be pressed with a key either; a hidden one can.
    if (control && !IsWindowEnabled(control)) return;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// A focused push button wins over the default id, so Enter presses the button the user has tabbed
// to.
int enter_id(HWND dialog) {
    const HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus) &&
        (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return GetDlgCtrlID(focus);
    const LRESULT default_id = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    // DM_GETDEFID packs two values: the high word says whether there is a default id, the low word
    // holds it.
    return HIWORD(default_id) == DC_HASDEFID ? LOWORD(default_id) : IDOK;
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> order;
    tab_order(dialog, order);
    // Reversing the list lets the same forward search find the previous control.
    if (previous) std::reverse(order.begin(), order.end());
    const auto start = std::find(order.begin(), order.end(), control);
    const std::size_t count = order.size();
    // A control not in the list starts the search at 0. With three controls and the last one
    // given, first is 3 and 3 % 3 wraps to index 0. The given control is tried last, so a lone tab
    // stop answers itself.
    const std::size_t first =
        start == order.end() ? 0 : static_cast<std::size_t>(start - order.begin()) + 1;
    for (std::size_t i = 0; i < count; ++i) {
        const HWND candidate = order[(first + i) % count];
        if (is_tab_stop(candidate)) return candidate;
    }
    return nullptr;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG message) {
    if (!message || !IsWindow(dialog)) return FALSE;
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
    if (message->message == WM_KEYDOWN) {
        // The control is asked before the key is used, since it may want the key for itself;
        // breaking out of the switch then passes the key on as ordinary input.
        const LRESULT code = SendMessageA(message->hwnd, WM_GETDLGCODE, message->wParam,
                                          reinterpret_cast<LPARAM>(message));
        const bool wants_all = (code & DLGC_WANTALLKEYS) != 0;
        switch (message->wParam) {
            case VK_ESCAPE:
                if (wants_all) break;
                send_command(dialog, IDCANCEL);
                return TRUE;
            case VK_RETURN:
                if (wants_all) break;
                send_command(dialog, enter_id(dialog));
                return TRUE;
            case VK_TAB:
                if (wants_all || (code & DLGC_WANTTAB)) break;
                // TRUE tells WM_NEXTDLGCTL that wparam is a window handle and not a direction. Tab
                // is used up even when there is no tab stop to go to.
                if (const HWND next = GetNextDlgTabItem(dialog, GetFocus(), FALSE))
                    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
                return TRUE;
            default:
                break;
        }
    }
    TranslateMessage(message);
    DispatchMessageA(message);
    return TRUE;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    return SetWindowTextA(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    return static_cast<UINT>(GetWindowTextA(GetDlgItem(dialog, id), buffer, size));
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
    return SendMessageA(GetDlgItem(dialog, id), message, wparam, lparam);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND button = GetDlgItem(dialog, id);
    if (!button) return FALSE;
    SendMessageA(button, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

// The range includes both ends and covers direct children only. When no child has the id `check`,
// the answer is FALSE, but the buttons in the range have been unchecked by then.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    bool found = false;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id < first || id > last) continue;
        SendMessageA(child, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
        found = found || id == check;
    }
    return found ? TRUE : FALSE;
}
