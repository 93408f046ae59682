// Where windows are and whether they show: visibility, enabling, position, size, window order
// and the conversions between client and screen coordinates.
#include <algorithm>

#include "win/error.h"
#include "win/user32/window_system.h"

using win::ui::Window;
using win::ui::windows;

namespace {

// Tells whether a show command also makes a top-level window active. SW_SHOW does; SW_SHOWNA shows
// the window and leaves activation alone.
bool activates(int command) {
    return command != SW_HIDE && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
           command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
}

// Moves a window within its siblings' order.
void reorder(win::ui::WindowSystem& system, Window& window, HWND insert_after) {
    auto& siblings = system.siblings_of(window);
    // The window leaves the list before its place is looked up, since erasing would invalidate an
    // iterator found earlier. The caller must hold the system's lock.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
    auto place = siblings.begin();
    // The front of the list is the top of the order, so the bottom is its end.
    if (insert_after == HWND_BOTTOM) {
        place = siblings.end();
    } else if (insert_after != HWND_TOP && insert_after != HWND_TOPMOST &&
               insert_after != HWND_NOTOPMOST) {
        const auto after = std::find(siblings.begin(), siblings.end(), insert_after);
        // With A, B, C and A to go after C, the list is first B, C and then B, C, A. A handle that
        // is no sibling leaves the place at the front.
        if (after != siblings.end()) place = after + 1;
    }
    siblings.insert(place, window.handle);
}

}  // namespace

// The style bit changes under the lock; messages, focus and activation follow after it is
// released, because they run window procedures that may call back into these functions.
BOOL ShowWindow(HWND window, int command) {
    auto& system = windows();
    const bool show = command != SW_HIDE;
    bool was_visible = false;
    bool top_level = false;
    {
        std::lock_guard guard(system.mutex());
        Window* w = system.get(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        was_visible = w->visible();
        top_level = !w->is_child();
        // Showing a visible window, or hiding a hidden one, neither repaints nor sends
        // WM_SHOWWINDOW.
        if (was_visible != show) {
            if (show) {
                w->style |= WS_VISIBLE;
                win::ui::mark_for_paint(system, window, true);
            } else {
                w->style &= ~WS_VISIBLE;
                // The parent must redraw the area the hidden child had covered.
                if (w->parent) win::ui::mark_for_paint(system, w->parent, true);
            }
        }
    }
    if (was_visible != show) SendMessageA(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!show) {
        const HWND focus = GetFocus();
        // The focus may not stay on a window that is hidden, or on one inside it.
        if (focus && (focus == window || IsChild(window, focus))) SetFocus(nullptr);
        if (top_level && GetActiveWindow() == window) {
            const HWND owner = GetWindow(window, GW_OWNER);
            // Activation passes to the owner if that can be seen, so closing a popup returns the
            // user to its owner; otherwise no window of the thread is active.
            SetActiveWindow(owner && IsWindowVisible(owner) ? owner : nullptr);
        }
    } else if (top_level && activates(command)) {
        // This also runs for a window that was already visible, which is how SW_SHOW brings one
        // forward.
        SetActiveWindow(window);
    }
    return was_visible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    // One hidden ancestor is enough for FALSE, even when the window's own bit is set.
    for (Window* w = system.get(window); w; w = w->parent ? system.get(w->parent) : nullptr) {
        if (!w->visible()) return FALSE;
    }
    // For an unknown handle the loop never runs, so this lookup tells it from a window whose whole
    // chain is visible.
    return system.get(window) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    auto& system = windows();
    bool was_disabled = false;
    {
        std::lock_guard guard(system.mutex());
        Window* w = system.get(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        was_disabled = !w->enabled();
        // Both sides say "disabled", one for now and one for the request. A disabled window with
        // enable FALSE gives true == true: nothing changes and no WM_ENABLE is sent.
        if (was_disabled == !enable) return was_disabled ? TRUE : FALSE;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        win::ui::mark_for_paint(system, window, true);
    }
    // A disabled window must not go on receiving keys, so the focus is dropped before WM_ENABLE
    // tells the window.
    if (!enable) {
        const HWND focus = GetFocus();
        if (focus && (focus == window || IsChild(window, focus))) SetFocus(nullptr);
    }
    SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    return win::ui::with_window(window, FALSE,
                                [](Window& w) { return w.enabled() ? TRUE : FALSE; });
}

// Works out the new rectangle from the old one, so a part excluded by a flag keeps its value, then
// stores it and reorders under the lock. Showing, hiding and activating wait until the lock is
// released.
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags) {
    auto& system = windows();
    bool top_level = false;
    {
        std::lock_guard guard(system.mutex());
        Window* w = system.get(window);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        top_level = !w->is_child();
        RECT rect = w->rect;
        // Moving keeps the size: (10, 10, 110, 60) moved to (20, 30) becomes (20, 30, 120, 80).
        if (!(flags & SWP_NOMOVE)) {
            const LONG w_ = rect.right - rect.left;
            const LONG h_ = rect.bottom - rect.top;
            rect = RECT{x, y, x + w_, y + h_};
        }
        // This follows the move so that the size counts from the new corner. A negative width or
        // height becomes 0, which keeps right and bottom from falling below left and top.
        if (!(flags & SWP_NOSIZE)) {
            rect.right = rect.left + std::max(width, 0);
            rect.bottom = rect.top + std::max(height, 0);
        }
        const bool moved = rect.left != w->rect.left || rect.top != w->rect.top ||
                           rect.right != w->rect.right || rect.bottom != w->rect.bottom;
        w->rect = rect;
        if (!(flags & SWP_NOZORDER)) reorder(system, *w, insert_after);
        // A change of order alone also repaints, because it can cover or uncover the window.
        if (!(flags & SWP_NOREDRAW) && (moved || !(flags & SWP_NOZORDER))) {
            win::ui::mark_for_paint(system, window, true);
            if (w->parent) win::ui::mark_for_paint(system, w->parent, true);
        }
    }
    // SW_SHOWNA keeps ShowWindow from activating; the SWP_NOACTIVATE test below decides that.
    if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
    if (top_level && !(flags & SWP_NOACTIVATE) && IsWindowVisible(window)) SetActiveWindow(window);
    return TRUE;
}

// The null insert_after equals HWND_TOP, so SWP_NOZORDER is needed to keep a plain move from
// raising the window.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Without SWP_NOACTIVATE, a visible top-level window also becomes active.
BOOL BringWindowToTop(HWND window) {
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    if (!rect) return FALSE;
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    Window* w = system.get(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT offset{0, 0};
    // A child's rectangle counts from its parent's client area, so that area's screen origin is
    // added: a child at (10, 5) with the origin at (103, 121) starts at (113, 126). Top-level
    // windows need no offset.
    if (Window* parent = w->parent ? system.get(w->parent) : nullptr)
        offset = win::ui::client_origin(system, *parent);
    *rect = RECT{w->rect.left + offset.x, w->rect.top + offset.y, w->rect.right + offset.x,
                 w->rect.bottom + offset.y};
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    if (!rect) return FALSE;
    return win::ui::with_window(window, FALSE, [&](Window& w) {
        const SIZE size = win::ui::client_size(w);
        *rect = RECT{0, 0, size.cx, size.cy};
        return TRUE;
    });
}

// Both origins are taken in screen coordinates and their difference is added to each point. Both
// windows are resolved first, so an unknown handle leaves the points untouched.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    auto origin = [&](HWND window, POINT& out) {
        out = POINT{0, 0};
        if (!window) return true;
        Window* w = system.get(window);
        if (!w) return false;
        out = win::ui::client_origin(system, *w);
        return true;
    };
    POINT from_origin, to_origin;
    if (!origin(from, from_origin) || !origin(to, to_origin)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // From an origin of (100, 100) to one of (40, 60) the shift is (60, 40), and the point (5, 5)
    // becomes (65, 45).
    const LONG dx = from_origin.x - to_origin.x;
    const LONG dy = from_origin.y - to_origin.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The shift is packed as x in the low word and y in the high word. Two equal origins also give
    // 0, so 0 alone does not prove a failure.
    return MAKELONG(dx, dy);
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
    // The window is checked here because MapWindowPoints takes null for the screen and would
    // report no error.
    if (!point || !IsWindow(window)) return FALSE;
    MapWindowPoints(nullptr, window, point, 1);
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
    if (!point || !IsWindow(window)) return FALSE;
    MapWindowPoints(window, nullptr, point, 1);
    return TRUE;
}

// Grows the rectangle outwards by the frame: insets of 3, 21, 3 and 3 turn (0, 0, 200, 100) into
// (-3, -21, 203, 103). The menu argument has no effect on the result.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD ex_style) {
    if (!rect) return FALSE;
    const RECT insets = win::ui::frame_insets(style, ex_style);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

int GetSystemMetrics(int index) {
    const RECT screen = windows().screen();
    switch (index) {
        case SM_CXSCREEN:
            return screen.right - screen.left;
        case SM_CYSCREEN:
            return screen.bottom - screen.top;
        case SM_CYCAPTION:
            // The frame sizes here have to agree with the insets used for window rectangles, or
            // layouts computed from metrics will not fit.
            return 18;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 4;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        default:
            // An index without a case gives 0, which a caller cannot tell from a real size of 0.
            return 0;
    }
}
