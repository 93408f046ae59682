// The paint cycle: which windows need painting, and the context a paint gets.
#include <cstring>

#include "win/error.h"
#include "win/window_system.h"

using win::ui::Window;
using win::ui::windows;

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
    auto& system = windows();
    std::lock_guard guard(system.mutex());
    if (!system.get(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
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
    if (paint && IsWindowVisible(window)) SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    if (!paint) return nullptr;
    std::memset(paint, 0, sizeof(*paint));
    bool erase = false;
    if (!win::ui::with_window(window, false, [&](Window& w) {
            erase = w.needs_erase;
            w.needs_paint = false;
            w.needs_erase = false;
            const SIZE size = win::ui::client_size(w);
            paint->rcPaint = RECT{0, 0, size.cx, size.cy};
            return true;
        })) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    paint->fErase = erase ? TRUE : FALSE;
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) { return paint ? TRUE : FALSE; }

namespace win::ui {

LRESULT erase_with_class_background(HWND, HDC) { return 0; }

LRESULT default_control_colors(UINT, HDC) { return 0; }

void print_window(HWND, HDC, LPARAM) {}

}  // namespace win::ui
