// System colours, 3-D edges, window text, frames and captions, and a child's place in a context.
#include "win/user32/paint_tools.h"

#include <algorithm>
#include <cstring>

#include "win/gdi32/gdi_dc.h"
#include "win/gdi32/gdi_object.h"
#include "win/gdi32/gdi_raster.h"
#include "win/user32/window_system.h"

namespace {

// Draws the classic look of windows on a device context. Fixed colours feed one-pixel line pairs,
// two pairs make a full edge, and draw_frame works inward from the outer edge to the caption bar
// and its close box. Lines and areas all come down to filled rectangles, while text is drawn in a
// font selected for the call and put back afterwards. ChildPlace moves the origin and narrows the
// clip for as long as it lives, then restores the context.
COLORREF system_color(int index) {
    switch (index) {
        case COLOR_BACKGROUND:
            return RGB(58, 110, 165);
        case COLOR_ACTIVECAPTION:
        case COLOR_HIGHLIGHT:
            return RGB(10, 36, 106);
        case COLOR_INACTIVECAPTION:
        case COLOR_BTNSHADOW:
        case COLOR_GRAYTEXT:
            return RGB(128, 128, 128);
        case COLOR_WINDOW:
        case COLOR_CAPTIONTEXT:
        case COLOR_HIGHLIGHTTEXT:
        case COLOR_BTNHIGHLIGHT:
            return RGB(255, 255, 255);
        case COLOR_WINDOWFRAME:
        case COLOR_MENUTEXT:
        case COLOR_WINDOWTEXT:
        case COLOR_BTNTEXT:
        case COLOR_INFOTEXT:
            return RGB(0, 0, 0);
        case COLOR_3DDKSHADOW:
            return RGB(64, 64, 64);
        case COLOR_INFOBK:
            return RGB(255, 255, 225);
        default:
            // An unknown index also lands here, so GetSysColor answers a colour for it where
            // GetSysColorBrush answers null.
            return RGB(212, 208, 200);  // faces, menus, the light edge
    }
}

constexpr int kColors = 25;

void fill_on(win::gdi::DeviceContext& context, const RECT& rect, COLORREF color) {
    // Rectangles shrunk past nothing arrive here turned inside out, and are skipped, so edges
    // around tiny windows need no checks of their own.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    win::gdi::fill_logical_rect(context, rect, color);
}

// One-pixel lines along the top and left edge in one colour, the bottom and right in another.
void line_pair(HDC dc, const RECT& r, COLORREF top_left, COLORREF bottom_right) {
    const auto context = win::gdi::find_dc(dc);
    if (!context) return;
    // The top and left lines stop one pixel short, which leaves the two shared corners to the
    // second colour. For a rectangle from 0 to 10 the top line covers x 0 to 8, and the right line
    // covers x 9 from y 0 to 9.
    fill_on(*context, RECT{r.left, r.top, r.right - 1, r.top + 1}, top_left);
    fill_on(*context, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
    fill_on(*context, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
    fill_on(*context, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
}

}  // namespace

DWORD GetSysColor(int index) { return system_color(index); }

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kColors) return nullptr;
    auto& system = win::ui::windows();
    std::lock_guard guard(system.mutex());
    // A reference into the cache, so the assignment below fills the slot. The lock is held through
    // the creation, so two threads cannot both make the brush. Later callers share the same
    // handle, and a failed creation leaves null and is tried again.
    HBRUSH& brush = system.system_brushes[index];
    if (!brush) {
        brush = CreateSolidBrush(system_color(index));
        if (auto object = win::gdi::find_object(brush)) object->stock = true;
    }
    return brush;
}

namespace win::ui {

void fill(HDC dc, const RECT& rect, COLORREF color) {
    if (const auto context = gdi::find_dc(dc)) fill_on(*context, rect, color);
}

// The result is not clamped: a rectangle 3 wide shrunk by 2 gets a width of -1.
RECT inside(const RECT& rect, int by) {
    return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

void draw_edge(HDC dc, RECT rect, Edge edge) {
    const COLORREF light = system_color(COLOR_3DLIGHT);
    const COLORREF highlight = system_color(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = system_color(COLOR_BTNSHADOW);
    const COLORREF dark = system_color(COLOR_3DDKSHADOW);
    switch (edge) {
        case Edge::raised:
            line_pair(dc, rect, highlight, dark);
            line_pair(dc, inside(rect, 1), light, shadow);
            break;
        case Edge::sunken:
            line_pair(dc, rect, shadow, highlight);
            line_pair(dc, inside(rect, 1), dark, light);
            break;
        case Edge::etched:
            // The inner pair repeats the outer one with its colours swapped, which makes a groove
            // instead of a step.
            line_pair(dc, rect, shadow, highlight);
            line_pair(dc, inside(rect, 1), highlight, shadow);
            break;
        case Edge::thin_raised:
            line_pair(dc, rect, highlight, shadow);
            break;
        case Edge::thin_sunken:
            line_pair(dc, rect, shadow, highlight);
            break;
    }
}

namespace {

HGDIOBJ window_font(HWND window) {
    // The window's own procedure is asked, so its handler runs during measuring and drawing. A
    // window that is gone or answers 0 gets the default font.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0));
    return font ? font : GetStockObject(DEFAULT_GUI_FONT);
}

}  // namespace

SIZE text_size(HWND window, HDC dc, const std::string& text) {
    // This is the font draw_window_text selects too, so the measured size fits the drawn text.
    const HGDIOBJ kept_font = SelectObject(dc, window_font(window));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (kept_font) SelectObject(dc, kept_font);
    return size;
}

void draw_window_text(HWND window, HDC dc, const std::string& text, RECT rect, UINT format,
                      COLORREF color) {
    const HGDIOBJ kept_font = SelectObject(dc, window_font(window));
    const int kept_mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF kept_color = SetTextColor(dc, color);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SetTextColor(dc, kept_color);
    SetBkMode(dc, kept_mode);
    if (kept_font) SelectObject(dc, kept_font);
}

namespace {

void draw_close_box(HDC dc, RECT box) {
    fill(dc, box, system_color(COLOR_BTNFACE));
    draw_edge(dc, box, Edge::raised);
    // An x of two diagonals, two pixels thick.
    const int size = std::min(box.right - box.left, box.bottom - box.top) - 8;
    const int left = box.left + (box.right - box.left - size) / 2;
    const int top = box.top + (box.bottom - box.top - size) / 2;
    for (int i = 0; i < size; ++i) {
        fill(dc, RECT{left + i, top + i, left + i + 2, top + i + 1}, RGB(0, 0, 0));
        // The mirror of the stroke above: with size 6, row 0 covers columns 5 and 6, and row 5
        // covers columns 0 and 1.
        fill(dc, RECT{left + size - 1 - i, top + i, left + size + 1 - i, top + i + 1},
             RGB(0, 0, 0));
    }
}

}  // namespace

void draw_frame(HWND window, HDC dc) {
    const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
    RECT place;
    GetWindowRect(window, &place);
    // The screen rectangle is moved to 0, 0, since the context draws in window coordinates. From
    // here on rect is what remains inside the parts already drawn.
    RECT rect{0, 0, place.right - place.left, place.bottom - place.top};
    // The widest frame wins: 4 pixels for a sizing frame, 3 for a dialog frame, 1 for a border.
    // WS_CAPTION includes WS_DLGFRAME, so a captioned window without a sizing frame takes the
    // 3-pixel one.
    if (style & WS_THICKFRAME) {
        draw_edge(dc, rect, Edge::raised);
        line_pair(dc, inside(rect, 2), system_color(COLOR_BTNFACE), system_color(COLOR_BTNFACE));
        line_pair(dc, inside(rect, 3), system_color(COLOR_BTNFACE), system_color(COLOR_BTNFACE));
        rect = inside(rect, 4);
    } else if ((ex_style & WS_EX_DLGMODALFRAME) || (style & WS_DLGFRAME)) {
        draw_edge(dc, rect, Edge::raised);
        line_pair(dc, inside(rect, 2), system_color(COLOR_BTNFACE), system_color(COLOR_BTNFACE));
        rect = inside(rect, 3);
    } else if (style & WS_BORDER) {
        line_pair(dc, rect, system_color(COLOR_WINDOWFRAME), system_color(COLOR_WINDOWFRAME));
        rect = inside(rect, 1);
    }
    if (ex_style & WS_EX_CLIENTEDGE) {
        draw_edge(dc, rect, Edge::sunken);
        rect = inside(rect, 2);
    } else if (ex_style & WS_EX_STATICEDGE) {
        draw_edge(dc, rect, Edge::thin_sunken);
        rect = inside(rect, 1);
    }
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Both must be set, or a plain bordered
    // window would get a caption bar.
    if ((style & WS_CAPTION) != WS_CAPTION) return;
    const bool active = GetActiveWindow() == window;
    const RECT bar{rect.left, rect.top, rect.right, rect.top + 18};
    fill(dc, bar, system_color(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    LOGFONTA bold{};
    bold.lfWeight = FW_BOLD;
    const HFONT font = CreateFontIndirectA(&bold);
    const HGDIOBJ kept_font = SelectObject(dc, font);
    const int kept_mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF kept_color =
        SetTextColor(dc, system_color(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    char text[256];
    // A title longer than the buffer is cut to 255 characters.
    const int length = GetWindowTextA(window, text, sizeof text);
    // The 22 pixels on the right are the 18 that the close box reaches in and a gap of 4; they
    // stay free even when no box is drawn.
    RECT text_place{bar.left + 4, bar.top, bar.right - 22, bar.bottom};
    DrawTextA(dc, text, length, &text_place, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, kept_color);
    SetBkMode(dc, kept_mode);
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // context.
    if (kept_font) SelectObject(dc, kept_font);
    DeleteObject(font);
    if (style & WS_SYSMENU)
        draw_close_box(dc, RECT{bar.right - 18, bar.top + 2, bar.right - 2, bar.bottom - 2});
}

// The state is saved in the initialiser list, before the body changes the origin or the clip, so
// the destructor can bring both back.
ChildPlace::ChildPlace(HDC dc, POINT offset, SIZE size) : dc_(dc), saved_(SaveDC(dc)) {
    POINT origin{0, 0};
    GetViewportOrgEx(dc, &origin);
    // The offset is added to the present origin, so nested places add up: (5, 5) inside (10, 20)
    // draws from (15, 25).
    SetViewportOrgEx(dc, origin.x + offset.x, origin.y + offset.y, nullptr);
    auto context = gdi::find_dc(dc);
    if (!context) return;
    // The place in the area's pixels, within what the context may draw already.
    RECT place = context->to_device_rect(RECT{0, 0, size.cx, size.cy});
    const RECT& area = context->target().area;
    // The clip is counted from the corner of the target's area: with the area at (100, 50), a
    // device x of 110 becomes 10.
    place = RECT{place.left - area.left, place.top - area.top, place.right - area.left,
                 place.bottom - area.top};
    const RECT& clip = context->state.clip;
    // An empty clip counts as no limit here. A place with nothing left must therefore not be
    // stored as empty, or a place nested in it would draw unclipped.
    if (clip.right > clip.left && clip.bottom > clip.top) place = gdi::intersect(place, clip);
    // Nothing of the place is left: a clip outside every surface lets nothing through.
    if (place.right <= place.left || place.bottom <= place.top) place = RECT{-2, -2, -1, -1};
    context->set_clip(place);
}

// Restoring to the saved level also undoes later saves and whatever was selected meanwhile, so
// nested places must end in the reverse order of their start.
ChildPlace::~ChildPlace() { RestoreDC(dc_, saved_); }

}  // namespace win::ui
