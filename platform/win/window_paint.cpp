// The paint cycle: which windows need painting, the pictures top-level windows are painted on,
// the contexts a paint gets, and the defaults of erasing, colours and printing.
#include <cstring>

#include "machine/machine.h"
#include "win/error.h"
#include "win/gdi_display.h"
#include "win/paint_tools.h"
#include "win/window_system.h"

using win::ui::Window;
using win::ui::windows;

namespace win::ui {

namespace {

// The window's area on its top-level window's picture: the whole window or its client area.
bool window_area(WindowSystem& system, HWND handle, bool whole_window, gdi::WindowArea& out) {
    // The lock is held to the end, so the window tree and the rectangles cannot change between
    // finding the top-level window and computing the area.
    std::lock_guard guard(system.mutex());
    Window* window = system.get(handle);
    if (!window) return false;
    Window* top = system.get(root_of(system, handle));
    const LONG width = top->rect.right - top->rect.left;
    const LONG height = top->rect.bottom - top->rect.top;
    // A picture lives as long as its top-level window keeps its size. After a resize a new one
    // replaces it, filled with the button face colour, and what the windows had drawn is gone
    // until they paint again.
    if (!top->surface || top->surface->width() != width || top->surface->height() != height) {
        top->surface = gdi::Surface::make(std::max<LONG>(width, 1), std::max<LONG>(height, 1), 32);
        if (!top->surface) return false;
        top->surface->fill(GetSysColor(COLOR_BTNFACE));
    }
    // Window coordinates on the picture: the window's place relative to its top-level window.
    POINT at{0, 0};
    // With the parent's client origin at (104,130), a child at (10,20) and the top-level window at
    // (100,100), the child lands at (14,50) on the picture. A window without a parent stays at
    // (0,0).
    if (window->parent) {
        const POINT parent_client = client_origin(system, *system.get(window->parent));
        at = POINT{parent_client.x + window->rect.left - top->rect.left,
                   parent_client.y + window->rect.top - top->rect.top};
    }
    RECT area{at.x, at.y, at.x + window->rect.right - window->rect.left,
              at.y + window->rect.bottom - window->rect.top};
    // The client area starts after the left and top insets and takes its extent from client_size.
    // With insets of 4 and 23, the area at (14,50) becomes a client area starting at (18,73).
    if (!whole_window) {
        const RECT insets = frame_insets(window->style, window->ex_style);
        const SIZE size = client_size(*window);
        area = RECT{area.left + insets.left, area.top + insets.top,
                    area.left + insets.left + size.cx, area.top + insets.top + size.cy};
    }
    out.target = gdi::DcTarget{top->surface, area};
    out.layout = (window->ex_style & WS_EX_LAYOUTRTL) ? LAYOUT_RTL : 0;
    return true;
}

bool has_frame(HWND window) {
    const RECT insets = frame_insets(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)),
                                     static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    return insets.left || insets.top;
}

}  // namespace

void connect_display(machine::Machine& machine, WindowSystem& system) {
    // The callback holds the window system by reference, so the system must outlive the display's
    // use of it.
    machine.part<gdi::Display>().set_window_area_source(
        [&system](HWND window, bool whole_window, gdi::WindowArea& out) {
            return window_area(system, window, whole_window, out);
        });
}

// The result tells BeginPaint whether the background is done: 1 clears fErase, while 0 (no
// context, no class brush or no such window) leaves the erasing to the program.
LRESULT erase_with_class_background(HWND window, HDC dc) {
    const HBRUSH brush =
        with_window(window, HBRUSH{nullptr}, [](Window& w) { return w.window_class->background; });
    if (!dc || !brush) return 0;
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, brush);
    return 1;
}

LRESULT default_control_colors(UINT message, HDC dc) {
    const bool text_field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    if (dc) {
        SetTextColor(dc, GetSysColor(text_field ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(text_field ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    // The brush has the same colour as the text background set above, so text cells blend into the
    // filled control. It is a system brush, and callers must not delete it.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(text_field ? COLOR_WINDOW : COLOR_BTNFACE));
}

// A mirrored child mirrors within its own place: it draws on a picture of its size, over what
// lies beneath it, with a right-to-left layout, and the picture goes to its place.
void print_mirrored(HWND child, HDC dc, POINT at, SIZE size, LPARAM flags) {
    const HDC own = CreateCompatibleDC(dc);
    // The bitmap is made from the target context, because a new memory context holds a monochrome
    // bitmap and would give a monochrome picture.
    const HBITMAP picture = CreateCompatibleBitmap(dc, size.cx, size.cy);
    const HGDIOBJ kept = SelectObject(own, picture);
    // Both copies run with the layout at 0. With the right-to-left layout set, the background or
    // the finished picture would be placed mirrored.
    BitBlt(own, 0, 0, size.cx, size.cy, dc, at.x, at.y, SRCCOPY);
    SetLayout(own, LAYOUT_RTL);
    SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(own), flags);
    SetLayout(own, 0);
    BitBlt(dc, at.x, at.y, size.cx, size.cy, own, 0, 0, SRCCOPY);
    // The bitmap has to leave the context before it can be deleted.
    SelectObject(own, kept);
    DeleteObject(picture);
    DeleteDC(own);
}

void print_window(HWND window, HDC dc, LPARAM flags) {
    if (!dc || ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(window))) return;
    if (flags & PRF_NONCLIENT) draw_frame(window, dc);
    RECT insets{};
    SIZE size{};
    // The child list is copied, because the messages sent below may create or destroy windows.
    // Each child is looked up again before use, and one that has gone is skipped.
    std::vector<HWND> children;
    with_window(window, 0, [&](Window& w) {
        insets = frame_insets(w.style, w.ex_style);
        size = client_size(w);
        children = w.children;
        return 0;
    });
    // The frame is drawn before this, in window coordinates. The place then holds to the end of
    // the function, so child rectangles, which count from the client area, can be used as they
    // are.
    ChildPlace client(dc, POINT{insets.left, insets.top}, size);
    if (flags & PRF_ERASEBKGND)
        SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (flags & PRF_CLIENT)
        SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    if (!(flags & PRF_CHILDREN)) return;
    // Children in window order from the bottom, so the top one is drawn last, over the others.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        RECT place{};
        DWORD style = 0;
        DWORD ex_style = 0;
        if (!with_window(*it, false, [&](Window& w) {
                place = w.rect;
                style = w.style;
                ex_style = w.ex_style;
                return true;
            }))
            continue;
        // The child's own style bit is tested, not IsWindowVisible, so a hidden window printed
        // without PRF_CHECKVISIBLE still shows its children.
        if (!(style & WS_VISIBLE)) continue;
        const SIZE child_size{place.right - place.left, place.bottom - place.top};
        if (ex_style & WS_EX_LAYOUTRTL) {
            print_mirrored(*it, dc, POINT{place.left, place.top}, child_size, flags);
            continue;
        }
        ChildPlace child(dc, POINT{place.left, place.top}, child_size);
        SendMessageA(*it, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags);
    }
}

}  // namespace win::ui

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    if (!system.get(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The rectangle is not used: the whole window is marked, and BeginPaint accordingly reports
    // the whole client area.
    win::ui::mark_for_paint(system, window, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*) {
    return win::ui::with_window(window, FALSE, [](Window& w) {
        w.needs_paint = false;
        w.needs_erase = false;
        return TRUE;
    });
}

BOOL UpdateWindow(HWND window) {
    bool paint = false;
    if (!win::ui::with_window(window, false, [&](Window& w) {
            paint = w.needs_paint;
            return true;
        }))
        return FALSE;
    // The message goes out only after the flag has been read. A hidden window gets none and keeps
    // its mark for later.
    if (paint && IsWindowVisible(window)) SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    if (!paint) return nullptr;
    std::memset(paint, 0, sizeof(*paint));
    bool erase = false;
    if (!win::ui::with_window(window, false, [&](Window& w) {
            erase = w.needs_erase;
            // The marks are cleared before any message is sent, so an InvalidateRect made while
            // painting marks the window anew and is not lost.
            w.needs_paint = false;
            w.needs_erase = false;
            const SIZE size = win::ui::client_size(w);
            paint->rcPaint = RECT{0, 0, size.cx, size.cy};
            return true;
        })) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The frame is drawn again with the area it surrounds.
    if (erase && win::ui::has_frame(window)) SendMessageA(window, WM_NCPAINT, 1, 0);
    paint->hdc = GetDC(window);
    // fErase starts as TRUE when erasing was asked for and drops to FALSE once WM_ERASEBKGND
    // answers nonzero.
    paint->fErase = erase ? TRUE : FALSE;
    if (erase && paint->hdc &&
        SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0))
        paint->fErase = FALSE;
    return paint->hdc;
}

// Only the context is given back here, since BeginPaint has already cleared the marks. After a
// failed BeginPaint hdc is null and nothing is released.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    if (paint->hdc) ReleaseDC(window, paint->hdc);
    return TRUE;
}
