// The dialog class's window procedure: the dialog procedure first, then what every dialog does
// by default (close box, default button, focus, background).
#include "win/gdi32/gdi.h"
#include "win/user32/controls.h"
#include "win/user32/dialog_manager.h"

namespace win::ui {

namespace {

// Messages whose answer is what the dialog procedure returns, not DWLP_MSGRESULT.
bool answered_directly(UINT message) {
    // The colour messages have consecutive numbers, so the range also takes in those for edits,
    // list boxes, buttons, dialogs and scroll bars. Their answer is a brush that the dialog
    // procedure returns itself; reading DWLP_MSGRESULT instead would give 0.
    return message == WM_INITDIALOG ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// The saved control is used only while it is still inside the dialog, visible and enabled.
// Otherwise the first tab stop gets the focus, and with no tab stop the focus stays where it is.
void focus_first_or_saved(HWND dialog, DialogData& data) {
    HWND focus = data.saved_focus;
    const DWORD style = focus ? style_of(focus) : 0;
    if (!focus || !IsChild(dialog, focus) || !(style & WS_VISIBLE) || (style & WS_DISABLED))
        focus = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (focus) SetFocus(focus);
}

// The old default loses its heavy border before the new one gains it, so the two never both show
// as default. Only push buttons are restyled, because BM_SETSTYLE would turn a check box or
// picture button into another kind. The id is kept even when no such button exists, and 0 clears
// the default.
void set_default_id(HWND dialog, DialogData& data, WORD id) {
    auto restyle = [&](WORD which, DWORD kind) {
        const HWND button = GetDlgItem(dialog, which);
        if (!button) return;
        const DWORD type = style_of(button) & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
            SendMessageA(button, BM_SETSTYLE, kind, TRUE);
    };
    if (data.default_id && data.default_id != id) restyle(data.default_id, BS_PUSHBUTTON);
    data.default_id = id;
    if (id) restyle(id, BS_DEFPUSHBUTTON);
}

LRESULT default_processing(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (keep_font(dialog, message, wparam, result)) return result;
    // Every window of the dialog class keeps a dialog's state, one made from a template or not.
    const auto data = class_data_of<DialogData>(dialog);
    if (!data) return DefWindowProcA(dialog, message, wparam, lparam);
    switch (message) {
        case WM_CLOSE: {
            // The close box stands for the Cancel button, even a hidden one, unless it is disabled.
            const HWND cancel = GetDlgItem(dialog, IDCANCEL);
            if (!cancel || IsWindowEnabled(cancel))
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(cancel));
            return 0;
        }
        case DM_GETDEFID:
            return data->default_id ? MAKELRESULT(data->default_id, DC_HASDEFID) : 0;
        case DM_SETDEFID:
            set_default_id(dialog, *data, LOWORD(wparam));
            return TRUE;
        case WM_NEXTDLGCTL: {
            HWND next = reinterpret_cast<HWND>(wparam);
            // A nonzero low word in lparam means wparam is the window itself. With zero, wparam is
            // a direction: 0 for the next tab stop, anything else for the previous one.
            if (!LOWORD(lparam)) next = GetNextDlgTabItem(dialog, GetFocus(), wparam != 0);
            if (next) SetFocus(next);
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wparam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus && IsChild(dialog, focus)) data->saved_focus = focus;
            } else {
                focus_first_or_saved(dialog, *data);
            }
            return 0;
        case WM_SETFOCUS:
            focus_first_or_saved(dialog, *data);
            return 0;
        case WM_ERASEBKGND: {
            const HDC dc = reinterpret_cast<HDC>(wparam);
            // The dialog asks itself for the brush, so its dialog procedure gets the chance to
            // choose one. Without a brush the answer is 0, meaning not erased.
            auto brush = reinterpret_cast<HBRUSH>(
                SendMessageA(dialog, WM_CTLCOLORDLG, wparam, reinterpret_cast<LPARAM>(dialog)));
            if (!dc || !brush) return 0;
            RECT client;
            GetClientRect(dialog, &client);
            FillRect(dc, &client, brush);
            return TRUE;
        }
        case WM_NCDESTROY:
            // The child controls are already destroyed at this message, so none of them still
            // draws with the font.
            if (data->own_font) DeleteObject(data->own_font);
            data->own_font = nullptr;
            return 0;
        default:
            return DefWindowProcA(dialog, message, wparam, lparam);
    }
}

}  // namespace

LRESULT CALLBACK dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    if (procedure) {
        // Cleared before each call, so a procedure that handles a message without setting a result
        // answers 0 and not what an earlier message left.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR handled = procedure(dialog, message, wparam, lparam);
        if (handled) {
            // The procedure may have destroyed the dialog, and its window data can then no longer
            // be read, so the plain return value is passed on. For the same reason default
            // processing is skipped below.
            if (answered_directly(message) || !IsWindow(dialog)) return handled;
            return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
        }
        if (!IsWindow(dialog)) return 0;
    }
    return default_processing(dialog, message, wparam, lparam);
}

}  // namespace win::ui

// This runs the dialog procedure first, so a dialog procedure must not call it for the message it
// is handling: it would enter itself again.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::ui::dialog_procedure(dialog, message, wparam, lparam);
}
