// Pixels, lines with the current pen, rectangles and fills.
#include <algorithm>
#include <cstdlib>

#include "win/error.h"
#include "win/gdi_dc.h"
#include "win/gdi_raster.h"

using namespace win::gdi;

namespace {

// Draws pixels, lines, rectangles and fills on the surface behind a device context. Pixels and
// lines are converted to surface coordinates here and written with put, while rectangles stay
// logical and go to fill_logical_rect. The line calls share the context's current position:
// MoveToEx sets it, LineTo and PolylineTo draw from it and move it on, and Polyline borrows it and
// puts it back.
std::shared_ptr<DeviceContext> context_or_fail(HDC dc) {
    auto context = find_dc(dc);
    if (!context) SetLastError(ERROR_INVALID_HANDLE);
    return context;
}

// Whether the pen's dash pattern draws its n-th pixel (cosmetic dots 3 on 3 off, dashes 18 on
// 6 off).
bool pattern_on(int style, int n) {
    // n counts from 0, so a dotted line draws steps 0 to 2 and skips 3 to 5, and a dashed one
    // draws 0 to 17 and skips 18 to 23. Other styles are drawn solid.
    switch (style) {
    case PS_DOT: return (n % 6) < 3;
    case PS_DASH: return (n % 24) < 18;
    default: return true;
    }
}

// A line in surface coordinates from `from` up to, not including, `to`.
void draw_line(DeviceContext& dc, POINT from, POINT to) {
    const Pen& pen = dc.pen();
    if (!pen.draws()) return;
    const int w = pen.width;
    // Centres the pen's square on the line: width 3 covers x-1 to x+1, and width 4 covers x-2 to
    // x+1.
    const int half = w / 2;
    int x = from.x;
    int y = from.y;
    const int dx = std::abs(to.x - x);
    const int dy = -std::abs(to.y - y);
    const int sx = x < to.x ? 1 : -1;
    const int sy = y < to.y ? 1 : -1;
    // Bresenham's error term, with dy kept negative. From (0,0) to (3,1) dx is 3, dy is -1 and err
    // starts at 2; the loop draws (0,0), (1,0) and (2,1), then stops on reaching (3,1).
    int err = dx + dy;
    // The pattern count restarts with each segment, and a line whose ends coincide draws nothing.
    for (int n = 0; x != to.x || y != to.y; ++n) {
        if (pattern_on(pen.style, n)) {
            for (int oy = 0; oy < w; ++oy)
                for (int ox = 0; ox < w; ++ox) dc.put(x - half + ox, y - half + oy, pen.color);
        }
        // Taken once, so both tests see the error from before this step; when both pass, the step
        // is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The position is kept in logical units and converted at drawing time. It moves even when the pen
// draws nothing.
void line_to(DeviceContext& dc, int x, int y) {
    draw_line(dc, dc.to_device(dc.state.position.x, dc.state.position.y), dc.to_device(x, y));
    dc.state.position = POINT{x, y};
}

}  // namespace

// Looks the context up directly, so unlike the other calls it leaves the last error alone on a bad
// handle.
COLORREF GetPixel(HDC dc, int x, int y) {
    auto context = find_dc(dc);
    if (!context) return CLR_INVALID;
    const POINT p = context->to_device(x, y);
    // Surface indexing has no bounds check, so points outside the drawable area must be turned
    // away first.
    if (!context->drawable(p.x, p.y)) return CLR_INVALID;
    return context->surface()->color_at(p.x, p.y);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    auto context = context_or_fail(dc);
    if (!context) return CLR_INVALID;
    const POINT p = context->to_device(x, y);
    if (!context->drawable(p.x, p.y)) return CLR_INVALID;
    context->put(p.x, p.y, color);
    // Read back rather than echoed: a monochrome surface answers black or white, whatever colour
    // was asked for.
    return context->surface()->color_at(p.x, p.y);
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    auto context = context_or_fail(dc);
    if (!context) return FALSE;
    if (previous) *previous = context->state.position;
    context->state.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    auto context = context_or_fail(dc);
    if (!context) return FALSE;
    line_to(*context, x, y);
    return TRUE;
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count) {
    auto context = context_or_fail(dc);
    // Zero points succeed, even with a null array, and leave the position where it was.
    if (!context || (!points && count)) return FALSE;
    for (DWORD i = 0; i < count; ++i) line_to(*context, points[i].x, points[i].y);
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    auto context = context_or_fail(dc);
    if (!context || !points || count < 2) return FALSE;
    // Polyline neither uses nor moves the current position; like LineTo it leaves out the last
    // point.
    const POINT kept = context->state.position;
    // line_to starts from the current position, so the first point is placed there for the loop to
    // chain from.
    context->state.position = points[0];
    for (int i = 1; i < count; ++i) line_to(*context, points[i].x, points[i].y);
    context->state.position = kept;
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    auto context = context_or_fail(dc);
    if (!context) return FALSE;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const Pen& pen = context->pen();
    // 0 stands for no outline; a drawing pen narrower than 1 still gets one unit.
    const int w = pen.draws() ? std::max(1, pen.width) : 0;
    const Brush& brush = context->brush();
    if (brush.paints()) {
        // Without a pen the filled area loses its last column and row, as on Windows.
        const RECT inside = w ? RECT{left + w, top + w, right - w, bottom - w}
                              : RECT{left, top, right - 1, bottom - 1};
        if (inside.right > inside.left && inside.bottom > inside.top)
            fill_logical_rect(*context, inside, brush.color);
    }
    if (w) {
        const COLORREF c = pen.color;
        // The limits keep a thick pen inside the rectangle: with height 3 and width 5, the top and
        // bottom strips both shrink to the 3 rows there are.
        fill_logical_rect(*context, RECT{left, top, right, std::min(top + w, bottom)}, c);
        fill_logical_rect(*context, RECT{left, std::max(bottom - w, top), right, bottom}, c);
        fill_logical_rect(*context, RECT{left, top, std::min(left + w, right), bottom}, c);
        fill_logical_rect(*context, RECT{std::max(right - w, left), top, right, bottom}, c);
    }
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush_handle) {
    auto context = context_or_fail(dc);
    auto brush = find_as<Brush>(brush_handle);
    if (!context || !rect || !brush) return 0;
    // A brush that does not paint still counts as success.
    if (brush->paints()) fill_logical_rect(*context, *rect, brush->color);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush_handle) {
    auto context = context_or_fail(dc);
    auto brush = find_as<Brush>(brush_handle);
    if (!context || !rect || !brush) return 0;
    // An empty rectangle has to stop here, since the one-unit strips below would otherwise draw
    // outside it.
    if (!brush->paints() || rect->right <= rect->left || rect->bottom <= rect->top) return 1;
    const RECT& r = *rect;
    const COLORREF c = brush->color;
    fill_logical_rect(*context, RECT{r.left, r.top, r.right, r.top + 1}, c);
    // Right and bottom are exclusive, so the last row and column lie one unit inside them.
    fill_logical_rect(*context, RECT{r.left, r.bottom - 1, r.right, r.bottom}, c);
    fill_logical_rect(*context, RECT{r.left, r.top, r.left + 1, r.bottom}, c);
    fill_logical_rect(*context, RECT{r.right - 1, r.top, r.right, r.bottom}, c);
    return 1;
}
