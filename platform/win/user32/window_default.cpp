// The default window procedure: what a window does with a message its own procedure leaves.
#include <algorithm>
#include <cstring>

#include "win/user32/paint_tools.h"
#include "win/user32/window_system.h"

using win::ui::Window;

// Text and colours are answered from the Window record and paint helpers, while closing and
// activation go back through the public calls. A message with no case here gets 0, so a procedure
// can hand over whatever it does not know.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
            // A name may be a resource number packed into the pointer; reading that as a string
            // would touch an invalid address.
            if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) {
                win::ui::with_window(window, 0, [&](Window& w) {
                    w.text = create->lpszName;
                    return 0;
                });
            }
            // FALSE here would make CreateWindowExA destroy the window again, so a class that
            // passes this message on depends on TRUE.
            return TRUE;
        }
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lparam);
            auto& system = win::ui::windows();
            std::lock_guard guard(system.mutex());
            Window* w = system.get(window);
            if (!w) return FALSE;
            // Null text clears the title; a string must not be assigned from a null pointer.
            w->text = text ? text : "";
            win::ui::mark_for_paint(system, window, true);
            return TRUE;
        }
        case WM_GETTEXT: {
            char* buffer = reinterpret_cast<char*>(lparam);
            const auto size = static_cast<std::size_t>(wparam);
            if (!buffer || size == 0) return 0;
            return win::ui::with_window(window, LRESULT{0}, [&](Window& w) {
                // One byte stays free for the NUL: a 10-character text and a buffer of 4 give 3
                // characters and the answer 3. The zero size was turned away above, so size - 1
                // cannot wrap.
                const std::size_t length = std::min(w.text.size(), size - 1);
                std::memcpy(buffer, w.text.data(), length);
                buffer[length] = '\0';
                return static_cast<LRESULT>(length);
            });
        }
        case WM_GETTEXTLENGTH:
            return win::ui::with_window(
                window, LRESULT{0}, [](Window& w) { return static_cast<LRESULT>(w.text.size()); });
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are the system's own and are masked off: 0xF063 still counts as
            // SC_CLOSE. Going through WM_CLOSE lets the window's procedure refuse or ask first.
            if ((wparam & 0xFFF0) == SC_CLOSE) SendMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wparam) != WA_INACTIVE) {
                const HWND focus = GetFocus();
                // A control inside the window that already has the focus keeps it.
                if (!focus || (focus != window && !IsChild(window, focus))) SetFocus(window);
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // The pair validates the window even though nothing is drawn; otherwise the queue
            // would keep producing WM_PAINT for it.
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return win::ui::erase_with_class_background(window, reinterpret_cast<HDC>(wparam));
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return win::ui::default_control_colors(message, reinterpret_cast<HDC>(wparam));
        case WM_NCPAINT: {
            const HDC dc = GetWindowDC(window);
            win::ui::draw_frame(window, dc);
            ReleaseDC(window, dc);
            return 0;
        }
        case WM_PRINT:
            win::ui::print_window(window, reinterpret_cast<HDC>(wparam), lparam);
            return 0;
        default:
            return 0;
    }
}
