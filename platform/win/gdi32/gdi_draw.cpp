// Pixels, lines with the current pen, rectangles and fills.
#include <algorithm>
#include <cstdlib>

#include "win/error.h"
#include "win/gdi32/gdi_dc.h"
#include "win/gdi32/gdi_raster.h"

using namespace win::gdi;

namespace {

// Draws pixels, lines and rectangles through a device context found from its handle; the shared
// pointer keeps that context alive until the call ends. The line calls go through line_to, which
// maps both ends to device coordinates, lets draw_line stamp pen-wide squares along the path, and
// then moves the current position. Rectangle, FillRect and FrameRect fill logical rectangles and
// leave the position alone.
std::shared_ptr<DeviceContext> context_or_fail(HDC dc) {
    auto context = find_dc(dc);
    if (!context) SetLastError(ERROR_INVALID_HANDLE);
    return context;
}

// Wider pens are drawn this wide at most.
constexpr int max_pen_width = 1024;

// Whether the pen's dash pattern draws its n-th pixel (cosmetic dots 3 on 3 off, dashes 18 on
// 6 off).
bool pattern_on(int style, int n) {
    switch (style) {
    case PS_DOT: return (n % 6) < 3;
    case PS_DASH: return (n % 24) < 18;
    default: return true;
    }
}

// A line in surface coordinates from `from` up to, not including, `to`. Pixel n of the line lies
// n steps along its longer axis and the rounded share of the shorter one; only the steps that can
// reach the drawable part of the surface are walked, however long the line.
void draw_line(DeviceContext& dc, POINT from, POINT to) {
    const Pen& pen = dc.pen();
    if (!pen.draws()) return;
    const int w = std::min(pen.width, max_pen_width);
    const int half = w / 2;
    // The difference of two 32-bit coordinates may need 33 bits, so the arithmetic is done in 64.
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    const bool x_major = adx >= ady;
    const std::int64_t steps = x_major ? adx : ady;
    // A line without length draws nothing, and this also keeps the division by steps below from
    // dividing by zero.
    if (steps == 0) return;
    const std::int64_t major0 = x_major ? from.x : from.y;
    const std::int64_t minor0 = x_major ? from.y : from.x;
    const std::int64_t major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t minor_total = x_major ? ady : adx;

    const RECT area = dc.drawable_rect();
    // The range is widened by the pen's width because a dot centred outside the area can still
    // reach into it.
    const std::int64_t lo = (x_major ? area.left : area.top) - w;
    const std::int64_t hi = (x_major ? area.right : area.bottom) + w;
    // Solves major0 + major_step * n for the n that fall between lo and hi. With an area from 0 to
    // 100 and a pen 1 wide, lo is -1 and hi is 101: a line going right from -1000 walks n from 999
    // to 1101, one going left from 1000 walks 899 to 1001.
    std::int64_t first = major_step > 0 ? lo - major0 : major0 - hi;
    std::int64_t last = major_step > 0 ? hi - major0 : major0 - lo;
    first = std::max<std::int64_t>(first, 0);
    // Stopping at steps - 1 is what leaves out the end point.
    last = std::min<std::int64_t>(last, steps - 1);
    for (std::int64_t n = first; n <= last; ++n) {
        // 24 holds four rounds of dots or one of dashes, so the remainder keeps the phase and fits
        // an int. As n counts from the line's true start, skipping the undrawable steps does not
        // shift the pattern.
        if (!pattern_on(pen.style, static_cast<int>(n % 24))) continue;
        const std::int64_t major = major0 + major_step * n;
        // Adding steps before dividing by twice steps rounds to the nearest pixel. From (0,0) to
        // (5,2), n = 0 to 4 gives y = 0, 0, 1, 1, 2.
        const std::int64_t minor = minor0 + minor_step * ((2 * n * minor_total + steps) / (2 * steps));
        const std::int64_t x = x_major ? major : minor;
        const std::int64_t y = x_major ? minor : major;
        // The walked range bounds the longer axis only, so the shorter one is tested here, before
        // the casts to LONG.
        if (x < area.left - w || x >= area.right + w || y < area.top - w || y >= area.bottom + w) continue;
        // A width of 3 covers x - 1 to x + 1; an even width leans left and up, so 2 covers x - 1
        // and x.
        const RECT dot{static_cast<LONG>(x - half), static_cast<LONG>(y - half), static_cast<LONG>(x - half + w),
                       static_cast<LONG>(y - half + w)};
        fill_device_rect(dc, dot, pen.color);
    }
}

void line_to(DeviceContext& dc, int x, int y) {
    draw_line(dc, dc.to_device(dc.state.position.x, dc.state.position.y), dc.to_device(x, y));
    // The position stays in logical units and is mapped afresh by the next line.
    dc.state.position = POINT{x, y};
}

}  // namespace

COLORREF GetPixel(HDC dc, int x, int y) {
    auto context = find_dc(dc);
    if (!context) return CLR_INVALID;
    const POINT p = context->to_device(x, y);
    if (!context->drawable(p.x, p.y)) return CLR_INVALID;
    return context->surface()->color_at(p.x, p.y);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    auto context = context_or_fail(dc);
    if (!context) return CLR_INVALID;
    const POINT p = context->to_device(x, y);
    if (!context->drawable(p.x, p.y)) return CLR_INVALID;
    context->put(p.x, p.y, color);
    // The colour is read back from the surface, so the caller learns what it holds rather than
    // what was asked for.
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
    // A null array is accepted when the count is zero; nothing is drawn and the position stays.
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
    // line_to starts from the current position, so the first point is lent to it until the loop
    // ends.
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
    // A drawing pen counts as at least 1 wide here; 0 stands for no outline at all.
    const std::int64_t w = pen.draws() ? std::clamp(pen.width, 1, max_pen_width) : 0;
    const std::int64_t l = left, t = top, r = right, b = bottom;
    auto fill = [&](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, COLORREF c) {
        // Empty or inverted pieces are dropped, as when a wide pen leaves no interior.
        if (x1 > x0 && y1 > y0)
            fill_logical_rect(*context, RECT{clamp_coord(x0), clamp_coord(y0), clamp_coord(x1), clamp_coord(y1)}, c);
    };
    const Brush& brush = context->brush();
    if (brush.paints()) {
        // Without a pen the filled area loses its last column and row, as on Windows.
        if (w) fill(l + w, t + w, r - w, b - w, brush.color);
        else fill(l, t, r - 1, b - 1, brush.color);
    }
    if (w) {
        const COLORREF c = pen.color;
        // The outline lies inside the rectangle, and min and max stop each bar at the opposite
        // edge: with l = 0, r = 4 and a pen 6 wide, the left bar ends at 4, not 6.
        fill(l, t, r, std::min(t + w, b), c);
        fill(l, std::max(b - w, t), r, b, c);
        fill(l, t, std::min(l + w, r), b, c);
        fill(std::max(r - w, l), t, r, b, c);
    }
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush_handle) {
    auto context = context_or_fail(dc);
    auto brush = find_as<Brush>(brush_handle);
    if (!context || !rect || !brush) return 0;
    if (brush->paints()) fill_logical_rect(*context, *rect, brush->color);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush_handle) {
    auto context = context_or_fail(dc);
    auto brush = find_as<Brush>(brush_handle);
    if (!context || !rect || !brush) return 0;
    // Unlike Rectangle, this does not swap reversed edges: such a rectangle draws nothing and
    // still counts as success.
    if (!brush->paints() || rect->right <= rect->left || rect->bottom <= rect->top) return 1;
    const RECT r{clamp_coord(rect->left), clamp_coord(rect->top), clamp_coord(rect->right), clamp_coord(rect->bottom)};
    const COLORREF c = brush->color;
    fill_logical_rect(*context, RECT{r.left, r.top, r.right, r.top + 1}, c);
    fill_logical_rect(*context, RECT{r.left, r.bottom - 1, r.right, r.bottom}, c);
    fill_logical_rect(*context, RECT{r.left, r.top, r.left + 1, r.bottom}, c);
    fill_logical_rect(*context, RECT{r.right - 1, r.top, r.right, r.bottom}, c);
    return 1;
}
