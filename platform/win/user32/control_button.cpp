// The button class: push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons.
#include "win/user32/control_paint.h"
#include "win/user32/controls.h"
#include "win/user32/window_system.h"

namespace win::ui {

namespace {

// Keeps each button's check state, pushed and focus flags and image, and answers the messages that
// read or change them. The kind of button is not stored but read from the window style each time,
// so a style change takes effect at once. Messages enter through button_procedure; clicks go on to
// click, which updates automatic buttons through set_check and then notifies the parent. Changes
// to what is drawn invalidate the window, and the painting message later draws from the stored
// state.
struct ButtonData final : ClassData {
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    HANDLE image = nullptr;
    WPARAM image_type = IMAGE_BITMAP;
};

// The kinds are numbers within the masked bits, not separate flags, so they are compared for
// equality and never tested bit by bit.
DWORD kind_of(HWND button) { return style_of(button) & BS_TYPEMASK; }

bool is_check_box(DWORD kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE;
}
bool is_radio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

void set_check(HWND button, ButtonData& data, WPARAM check) {
    const DWORD kind = kind_of(button);
    // Push buttons, group boxes and owner-drawn buttons have no check state, so a request to set
    // one is dropped.
    if (!is_check_box(kind) && !is_radio(kind)) return;
    // Only the three-state kinds can show the indeterminate state; for the others it becomes
    // checked.
    if (check == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE)
        check = BST_CHECKED;
    // An unchanged state causes no repaint.
    if (data.check != check) {
        data.check = check;
        InvalidateRect(button, nullptr, TRUE);
    }
}

// A click with the mouse: automatic buttons change their state first, then the parent hears
// of the click.
void click(HWND button, ButtonData& data) {
    const DWORD kind = kind_of(button);
    if (kind == BS_GROUPBOX) return;
    // Focus moves before the state changes, so focus notifications reach the parent ahead of
    // BN_CLICKED.
    if (IsWindowEnabled(button)) SetFocus(button);
    if (kind == BS_AUTOCHECKBOX) {
        set_check(button, data, data.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    } else if (kind == BS_AUTO3STATE) {
        // Steps through unchecked (0), checked (1) and indeterminate (2); from 2, (2 + 1) % 3
        // leads back to 0.
        set_check(button, data, (data.check + 1) % 3);
    } else if (kind == BS_AUTORADIOBUTTON) {
        std::vector<HWND> group;
        {
            auto& system = windows();
            // The lock covers only the copying of the group. The messages below run other window
            // procedures and are sent after it is released.
            std::lock_guard guard(system.mutex());
            group = group_of(system, button);
        }
        // Each other radio button is cleared by message, since its state lives in its own window's
        // data. BM_SETCHECK does not go through click, so the parent hears of one click only, from
        // the chosen button.
        for (HWND member : group) {
            if (member != button && is_radio(kind_of(member)))
                SendMessageA(member, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        set_check(button, data, BST_CHECKED);
    }
    notify_parent(button, BN_CLICKED);
}

// Tells the dialog how to treat the button: the push button codes let it move the default button,
// and a group box counts as static text.
LRESULT dialog_code(HWND button) {
    const DWORD kind = kind_of(button);
    if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW)
        return DLGC_BUTTON | (kind == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    if (is_radio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (kind == BS_GROUPBOX) return DLGC_STATIC;
    return DLGC_BUTTON;
}

}  // namespace

LRESULT CALLBACK button_procedure(HWND button, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    // Font messages are dealt with first and need none of the button's own data.
    if (keep_font(button, message, wparam, result)) return result;
    auto data = class_data_of<ButtonData>(button);
    if (!data) return DefWindowProcA(button, message, wparam, lparam);
    const bool checkable = is_check_box(kind_of(button)) || is_radio(kind_of(button));
    switch (message) {
        case WM_GETDLGCODE:
            return dialog_code(button);
        case BM_GETCHECK:
            return checkable ? static_cast<LRESULT>(data->check) : 0;
        case BM_SETCHECK:
            set_check(button, *data, wparam);
            return 0;
        // The check value shares the result with the flag bits: a checked button with the focus
        // gives 1 | 8 = 9.
        case BM_GETSTATE:
            return static_cast<LRESULT>(data->check | (data->pushed ? BST_PUSHED : 0) |
                                        (data->focused ? BST_FOCUS : 0));
        case BM_SETSTATE:
            data->pushed = wparam != 0;
            InvalidateRect(button, nullptr, TRUE);
            return 0;
        case BM_SETSTYLE: {
            const DWORD style = style_of(button);
            // Only the low word, which holds the button styles, is replaced; the window styles in
            // the high word stay. For example, 0x50010003 with a wparam of 9 becomes 0x50010009.
            SetWindowLongA(button, GWL_STYLE,
                           static_cast<LONG>((style & 0xFFFF0000u) | LOWORD(wparam)));
            if (lparam) InvalidateRect(button, nullptr, TRUE);
            return 0;
        }
        case BM_CLICK:
            click(button, *data);
            return 0;
        case BM_SETIMAGE: {
            // A button holds one image at a time. The old handle is returned only if it is of the
            // type now being set, so the caller never takes an icon for a bitmap.
            const HANDLE previous = data->image_type == wparam ? data->image : nullptr;
            data->image = reinterpret_cast<HANDLE>(lparam);
            data->image_type = wparam;
            InvalidateRect(button, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(previous);
        }
        case BM_GETIMAGE:
            return data->image_type == wparam ? reinterpret_cast<LRESULT>(data->image) : 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            data->focused = message == WM_SETFOCUS;
            InvalidateRect(button, nullptr, TRUE);
            // Focus changes are reported only to parents that asked for them with BS_NOTIFY,
            // whereas BN_CLICKED needs no such style.
            if (style_of(button) & BS_NOTIFY)
                notify_parent(button, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
            return 0;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            // Both messages share one drawing routine, which gets the current state as a
            // ButtonLook and so needs no access to ButtonData.
            paint_control(button, message, wparam, [&](HDC dc, const RECT& client) {
                paint_button(button, dc, client,
                             ButtonLook{data->check, data->pushed, data->focused, data->image,
                                        data->image_type});
            });
            return 0;
        default:
            return DefWindowProcA(button, message, wparam, lparam);
    }
}

}  // namespace win::ui
