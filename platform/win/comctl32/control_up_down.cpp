// The up-down class: a position within a range, moved by arrow clicks, shown in a buddy window.
#include <algorithm>
#include <charconv>

#include "win/comctl32/common_controls.h"
#include "win/user32/control_actions.h"
#include "win/user32/control_paint.h"
#include "win/user32/window_system.h"

namespace win::ui {

namespace {

// Keeps a number within a range and moves it on request, telling the parent window and mirroring
// the number in a buddy window's text. up_down_procedure serves the window messages, while
// up_down_spin plays arrow clicks through step until a wanted position is reached. Both work on
// the UpDownData attached to the control. With UDS_SETBUDDYINT the buddy's text is input as well:
// read_buddy takes it in before a position query or a spin, and show_in_buddy writes it after
// set_position.
struct UpDownData final : ClassData {
    int lower = 100;  // the range a new up-down control has: 100 down to 0
    int upper = 0;
    // Stays between the two limits: range changes, set requests and numbers read from the buddy
    // are all clamped.
    int position = 0;
    HWND buddy = nullptr;
};

// std::clamp needs the smaller bound first, and lower may be the larger limit, so the two are
// sorted. With the initial range of 100 to 0, 150 becomes 100 and -5 becomes 0.
int clamp_to_range(const UpDownData& data, int position) {
    return std::clamp(position, std::min(data.lower, data.upper), std::max(data.lower, data.upper));
}

std::string position_text(int position, bool thousands) {
    // Widened before negating, because the negative of the smallest int does not fit an int. The
    // sign stays off so that the comma loop counts digits alone.
    std::string digits =
        std::to_string(position < 0 ? -static_cast<long long>(position) : position);
    // Works from the right, so an insertion does not shift the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567.
    if (thousands)
        for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return position < 0 ? "-" + digits : digits;
}

void show_in_buddy(HWND control, const UpDownData& data) {
    if (data.buddy && (style_of(control) & UDS_SETBUDDYINT))
        SetWindowTextA(
            data.buddy,
            position_text(data.position, !(style_of(control) & UDS_NOTHOUSANDS)).c_str());
}

// Reads the position back from the buddy's text; false when it holds no number.
bool read_buddy(HWND control, UpDownData& data) {
    if (!data.buddy || !(style_of(control) & UDS_SETBUDDYINT)) return true;
    char buffer[64];
    std::string text(buffer,
                     static_cast<std::size_t>(GetWindowTextA(data.buddy, buffer, sizeof buffer)));
    // Undoes the grouping of position_text; from_chars would stop at the first comma.
    std::erase(text, ',');
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int, so "12a" or an empty text is refused and
    // the stored position stays. A number outside the range is accepted and clamped.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
    data.position = clamp_to_range(data, value);
    return true;
}

int set_position(HWND control, UpDownData& data, int position) {
    const int previous = data.position;
    data.position = clamp_to_range(data, position);
    show_in_buddy(control, data);
    return previous;
}

// How far an aligned control lies over its buddy: the buddy's client edge or border.
LONG buddy_border(HWND buddy) {
    if (static_cast<DWORD>(GetWindowLongA(buddy, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE) return 2;
    return (style_of(buddy) & WS_BORDER) ? 1 : 0;
}

// Places the control on the buddy's right or left edge, over the buddy's border, and narrows the
// buddy by the control's width to make room.
void align_with_buddy(HWND control, const UpDownData& data) {
    const DWORD style = style_of(control);
    if (!data.buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    const HWND parent = GetParent(control);
    RECT buddy, own;
    GetWindowRect(data.buddy, &buddy);
    GetWindowRect(control, &own);
    // MoveWindow places child windows in their parent's coordinates. The control's own rectangle
    // can stay in screen coordinates, as it gives just a width.
    MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&buddy), 2);
    const LONG border = buddy_border(data.buddy);
    const LONG width = own.right - own.left;
    const LONG buddy_width = std::max<LONG>(buddy.right - buddy.left - width, 0);
    const LONG height = buddy.bottom - buddy.top;
    if (style & UDS_ALIGNRIGHT) {
        MoveWindow(data.buddy, buddy.left, buddy.top, buddy_width, height, TRUE);
        // For a buddy from 10 to 110, a control 17 wide and a border of 2, the buddy shrinks to 83
        // and ends at 93, and the control starts at 91, covering the border.
        MoveWindow(control, buddy.left + buddy_width - border, buddy.top, width, height, TRUE);
    } else {
        MoveWindow(control, buddy.left + border, buddy.top, width, height, TRUE);
        MoveWindow(data.buddy, buddy.left + width, buddy.top, buddy_width, height, TRUE);
    }
}

// One arrow click: the parent may refuse the move (UDN_DELTAPOS), then hears of the new position.
bool step(HWND control, UpDownData& data, int delta) {
    const HWND parent = GetParent(control);
    NMUPDOWN change{{control, static_cast<UINT_PTR>(GetDlgCtrlID(control)), UDN_DELTAPOS},
                    data.position,
                    delta};
    if (SendMessageA(parent, WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change)))
        return false;
    set_position(control, data, data.position + delta);
    const UINT scroll = (style_of(control) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // Sent after the change, so a parent that asks for the position gets the new one. The message
    // itself carries it in a 16-bit word.
    SendMessageA(parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, data.position),
                 reinterpret_cast<LPARAM>(control));
    return true;
}

}  // namespace

// Moves in steps of 1, so the parent gets the same messages as for single clicks. An empty answer
// means success, any other text is the reason for failure; after a refusal the steps already made
// stand.
std::string up_down_spin(HWND control, int position) {
    auto data = class_data_of<UpDownData>(control);
    if (!data) return "it is not an up-down control";
    const int low = std::min(data->lower, data->upper);
    const int high = std::max(data->lower, data->upper);
    if (position < low || position > high)
        return "its range is " + std::to_string(low) + " to " + std::to_string(high);
    read_buddy(control, *data);
    while (data->position != position) {
        if (!step(control, *data, position > data->position ? 1 : -1))
            return "its parent refused the move at " + std::to_string(data->position);
    }
    const UINT scroll = (style_of(control) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    SendMessageA(GetParent(control), scroll, MAKEWPARAM(SB_ENDSCROLL, data->position),
                 reinterpret_cast<LPARAM>(control));
    return {};
}

void up_down_state(HWND control, int& lower, int& upper, int& position) {
    auto data = class_data_of<UpDownData>(control);
    lower = data ? data->lower : 0;
    upper = data ? data->upper : 0;
    position = data ? data->position : 0;
}

LRESULT CALLBACK up_down_procedure(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    auto data = class_data_of<UpDownData>(control);
    if (!data) return DefWindowProcA(control, message, wparam, lparam);
    switch (message) {
        case WM_CREATE:
            if (style_of(control) & UDS_AUTOBUDDY) {
                data->buddy = GetWindow(control, GW_HWNDPREV);
                align_with_buddy(control, *data);
            }
            return 0;
        case UDM_SETRANGE:
            // The low word is the upper limit and the high word the lower one, both signed: 0xFFFF
            // becomes -1.
            data->upper = static_cast<SHORT>(LOWORD(lparam));
            data->lower = static_cast<SHORT>(HIWORD(lparam));
            data->position = clamp_to_range(*data, data->position);
            return 0;
        case UDM_SETRANGE32:
            data->lower = static_cast<int>(wparam);
            data->upper = static_cast<int>(lparam);
            data->position = clamp_to_range(*data, data->position);
            return 0;
        case UDM_GETRANGE:
            // Same word order as UDM_SETRANGE. A limit beyond 16 bits is cut, so 70000 comes back
            // as 4464; UDM_GETRANGE32 gives full values.
            return MAKELRESULT(data->upper, data->lower);
        case UDM_GETRANGE32:
            if (wparam) *reinterpret_cast<int*>(wparam) = data->lower;
            if (lparam) *reinterpret_cast<int*>(lparam) = data->upper;
            return 0;
        case UDM_SETPOS:
            return set_position(control, *data, static_cast<SHORT>(LOWORD(lparam)));
        case UDM_SETPOS32:
            return set_position(control, *data, static_cast<int>(lparam));
        case UDM_GETPOS: {
            const bool read = read_buddy(control, *data);
            // A high word of 1 says that the buddy's text is no number; the low word is then the
            // last stored position.
            return MAKELRESULT(data->position, read ? 0 : 1);
        }
        case UDM_GETPOS32: {
            const bool read = read_buddy(control, *data);
            if (lparam) *reinterpret_cast<BOOL*>(lparam) = read ? FALSE : TRUE;
            return data->position;
        }
        case UDM_SETBUDDY: {
            const HWND previous = data->buddy;
            data->buddy = reinterpret_cast<HWND>(wparam);
            align_with_buddy(control, *data);
            return reinterpret_cast<LRESULT>(previous);
        }
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(data->buddy);
        case WM_PAINT:
        case WM_PRINTCLIENT:
            paint_control(control, message, wparam, [&](HDC dc, const RECT& client) {
                paint_up_down(control, dc, client, (style_of(control) & UDS_HORZ) != 0);
            });
            return 0;
        default:
            return DefWindowProcA(control, message, wparam, lparam);
    }
}

}  // namespace win::ui
