// How the predefined controls draw themselves.
#include "win/control_paint.h"

#include "win/list_view_paint.h"

namespace win::ui {

// Brackets a control's drawing between BeginPaint and EndPaint and hands the callback the whole
// client rectangle, not just the part that needs repainting. When BeginPaint gives no context the
// callback is skipped, but EndPaint still runs so that the two calls stay paired.
void paint_control(HWND window, const std::function<void(HDC dc, const RECT& client)>& paint) {
    PAINTSTRUCT cycle;
    const HDC dc = BeginPaint(window, &cycle);
    RECT client;
    GetClientRect(window, &client);
    if (dc) paint(dc, client);
    EndPaint(window, &cycle);
}

void paint_button(HWND, HDC, const RECT&, const ButtonLook&) {}
void paint_static(HWND, HDC, const RECT&, HANDLE, WPARAM) {}
void paint_text_field(HWND, HDC, const RECT&, const std::string&, bool) {}
void paint_up_down(HWND, HDC, const RECT&, bool) {}
void paint_progress(HWND, HDC, const RECT&, int, int, int) {}
void draw_owner_item(HWND, HDC, const RECT&, UINT, UINT) {}
HBRUSH control_colors(HWND, HDC, UINT) { return nullptr; }
void paint_list_view(HWND, HDC, const RECT&, const ListViewContents&) {}

}  // namespace win::ui
