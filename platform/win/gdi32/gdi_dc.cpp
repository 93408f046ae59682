// Device contexts: creation, selection, attributes, mapping and capabilities.
#include "win/gdi32/gdi_dc.h"

#include <algorithm>
#include <utility>

#include "win/error.h"
#include "win/gdi32/gdi_display.h"

namespace win::gdi {

namespace {

// A default State has an all-zero clip, which counts as empty here; the callers take that as
// having no extra clip.
bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Moves one selection count from the old object to the new one.
template <class T>
void swap_selection(std::shared_ptr<T>& slot, std::shared_ptr<T> next) {
    // Counting up before counting down matters when the same object is selected again: its count
    // goes 1, 2, 1 and does not pass through 0.
    if (next) ++next->selections;
    if (slot) --slot->selections;
    slot = std::move(next);
}

// Selects a pen, brush or font into the context's slot of its kind; answers the handle it
// replaces.
template <class T, class Handle>
HGDIOBJ select_into(std::shared_ptr<T>& slot, Handle& selected, std::shared_ptr<T> next,
                    HGDIOBJ next_handle) {
    const HGDIOBJ previous = selected;
    // The slot keeps the object alive and `selected` is the handle reported to callers. Both have
    // to change together, or GetCurrentObject would name another object than the one drawn with.
    swap_selection(slot, std::move(next));
    selected = static_cast<Handle>(next_handle);
    return previous;
}

}  // namespace

RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give crossed edges. For columns 0 to 10 and 20 to 30, left is 20
    // and right 10; right is raised to 20, so the width is 0 and not negative.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

DeviceContext::DeviceContext(DcKind kind_, const DeviceCaps& caps_, DcTarget target)
    : kind(kind_), caps(caps_), target_(std::move(target)) {}

void DeviceContext::retarget(DcTarget target) { target_ = std::move(target); }

// The origin is added before mirroring, so under a right-to-left layout a positive x origin moves
// the drawing left. With an area starting at 100 and 200 wide, origin 10 and x = 5, ux is 15, its
// mirror 200 - 1 - 15 = 184, and the surface column 284.
POINT DeviceContext::to_device(std::int64_t x, std::int64_t y) const {
    std::int64_t ux = x + state.origin.x;
    const std::int64_t uy = y + state.origin.y;
    if (mirrored()) ux = area_width() - 1 - ux;
    return POINT{clamp_coord(target_.area.left + ux), clamp_coord(target_.area.top + uy)};
}

RECT DeviceContext::to_device_rect(const RECT& logical) const {
    // Sorting the edges lets callers pass rectangles with left and right, or top and bottom,
    // exchanged.
    const std::int64_t l = std::min(logical.left, logical.right);
    const std::int64_t r = std::max(logical.left, logical.right);
    const std::int64_t t = std::min(logical.top, logical.bottom);
    const std::int64_t b = std::max(logical.top, logical.bottom);
    const POINT top_left = to_device(l, t);
    const POINT bottom_right = to_device(r, b);
    if (!mirrored()) return RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
    // The logical right edge (excluded) becomes the device left edge.
    const POINT right = to_device(r - 1, t);
    // Mirroring maps pixels, so the excluded edge is found through the pixel just before the
    // logical left edge. In an area at column 0 and 100 wide, logical 10 to 30 gives right = 99 -
    // 29 = 70 and left = 99 - 9 = 90, still 20 wide.
    const POINT left = to_device(l - 1, t);
    return RECT{right.x, top_left.y, left.x, bottom_right.y};
}

RECT DeviceContext::drawable_rect() const {
    if (!target_.surface) return RECT{};
    // The area may reach beyond the surface, so it is cut to the surface bounds before the clip is
    // applied.
    RECT r = intersect(target_.area, RECT{0, 0, target_.surface->width(), target_.surface->height()});
    if (!empty(state.clip)) {
        const RECT clip{target_.area.left + state.clip.left, target_.area.top + state.clip.top,
                        target_.area.left + state.clip.right, target_.area.top + state.clip.bottom};
        r = intersect(r, clip);
    }
    return r;
}

// Takes surface coordinates, as to_device answers them, not logical ones. It applies the limits of
// drawable_rect to one pixel and must be changed together with it.
bool DeviceContext::drawable(int x, int y) const {
    if (!target_.surface || !target_.surface->contains(x, y)) return false;
    const RECT& a = target_.area;
    if (x < a.left || y < a.top || x >= a.right || y >= a.bottom) return false;
    if (empty(state.clip)) return true;
    return x >= a.left + state.clip.left && x < a.left + state.clip.right &&
           y >= a.top + state.clip.top && y < a.top + state.clip.bottom;
}

// Null is also the answer when nothing was selected before, as during open_dc, so there it does
// not mean failure.
HGDIOBJ DeviceContext::select(HGDIOBJ object_handle) {
    auto object = find_object(object_handle);
    if (!object) return nullptr;
    if (auto pen_obj = object_as<Pen>(object))
        return select_into(state.pen_object, state.pen, std::move(pen_obj), object_handle);
    if (auto brush_obj = object_as<Brush>(object))
        return select_into(state.brush_object, state.brush, std::move(brush_obj), object_handle);
    if (auto font_obj = object_as<Font>(object))
        return select_into(state.font_object, state.font, std::move(font_obj), object_handle);
    if (auto next = object_as<Bitmap>(object)) {
        if (kind != DcKind::memory) return nullptr;
        // Has to come before the claim below: an ordinary bitmap already held here has a non-null
        // owner, so claiming it again would be refused.
        if (bitmap == object_handle) return bitmap;
        HDC expected = nullptr;
        // The exchange claims the bitmap in one step if no context owns it, so two contexts cannot
        // both get it. It runs before the old bitmap is let go, so a refusal leaves this context
        // unchanged. Stock bitmaps have no owner recorded and can be shared.
        if (!next->stock && !next->selected_in.compare_exchange_strong(expected, this->handle))
            return nullptr;  // selected into another context
        auto previous_object = find_as<Bitmap>(bitmap);
        if (previous_object) {
            --previous_object->selections;
            if (!previous_object->stock) previous_object->selected_in = nullptr;
        }
        ++next->selections;
        HGDIOBJ previous = bitmap;
        bitmap = static_cast<HBITMAP>(object_handle);
        // The whole bitmap becomes the drawing area, so the bounds follow the new size; origin,
        // clip and layout stay as they were.
        retarget(DcTarget{next->surface, RECT{0, 0, next->surface->width(), next->surface->height()}});
        return previous;
    }
    return nullptr;
}

// Leaves the tool pointers null, so pen(), brush() and font() must not be called afterwards. The
// drawing target stays in place.
void DeviceContext::deselect_all() {
    swap_selection(state.pen_object, std::shared_ptr<Pen>{});
    swap_selection(state.brush_object, std::shared_ptr<Brush>{});
    swap_selection(state.font_object, std::shared_ptr<Font>{});
    if (auto b = find_as<Bitmap>(bitmap)) {
        --b->selections;
        // Clearing the owner lets the bitmap be selected into another context.
        if (!b->stock) b->selected_in = nullptr;
    }
    bitmap = nullptr;
}

HDC open_dc(std::shared_ptr<DeviceContext> dc) {
    dc->select(GetStockObject(BLACK_PEN));
    dc->select(GetStockObject(WHITE_BRUSH));
    dc->select(GetStockObject(SYSTEM_FONT));
    // The shared pointer is moved away on the next line, so the rest of the function works through
    // this reference.
    DeviceContext& context = *dc;
    context.handle = add_object_as<HDC>(std::move(dc));
    // Done after the handle is stored, because selecting a bitmap that is not stock records that
    // handle as its owner.
    if (context.kind == DcKind::memory) context.select(default_bitmap());
    return context.handle;
}

HDC open_surface_dc(DcKind kind, const DeviceCaps& caps, DcTarget target,
                    std::shared_ptr<DcExtension> extension) {
    auto dc = std::make_shared<DeviceContext>(kind, caps, std::move(target));
    // Attached before open_dc registers the context, so the context has its extension by the time
    // its handle can be looked up.
    dc->extension = std::move(extension);
    return open_dc(std::move(dc));
}

std::shared_ptr<DeviceContext> find_dc(HDC dc) { return find_as<DeviceContext>(dc); }

bool close_dc(HDC handle) {
    auto dc = find_dc(handle);
    if (!dc) return false;
    dc->deselect_all();
    // Saved states are copies that hold references but were not counted as selections, so their
    // pointers are dropped without lowering any count.
    for (auto& s : dc->saved) {
        s.pen_object.reset();
        s.brush_object.reset();
        s.font_object.reset();
    }
    // Called after the selections are dropped but while the context is still registered and its
    // target still set, so the extension can reach the surface but must not use the tools.
    if (dc->extension) dc->extension->on_delete(*dc);
    return remove_object(handle);
}

}  // namespace win::gdi

using namespace win::gdi;

namespace {

// The shared pointer answered keeps the context alive for the whole call that uses it.
std::shared_ptr<DeviceContext> context_or_fail(HDC dc) {
    auto context = find_dc(dc);
    if (!context) SetLastError(ERROR_INVALID_HANDLE);
    return context;
}

}  // namespace

HDC CreateCompatibleDC(HDC dc) {
    DeviceCaps caps = display().caps();
    if (dc) {
        auto reference = context_or_fail(dc);
        if (!reference) return nullptr;
        // Just the capabilities are taken over; colours, modes, origin and selections start from
        // their defaults.
        caps = reference->caps;
    }
    return open_dc(std::make_shared<DeviceContext>(DcKind::memory, caps, DcTarget{}));
}

BOOL DeleteDC(HDC dc) {
    if (!close_dc(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    auto context = context_or_fail(dc);
    if (!context) return nullptr;
    return context->select(object);
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    auto context = context_or_fail(dc);
    if (!context) return nullptr;
    switch (type) {
    case OBJ_PEN: return context->state.pen;
    case OBJ_BRUSH: return context->state.brush;
    case OBJ_FONT: return context->state.font;
    case OBJ_BITMAP: return context->bitmap;
    default: return nullptr;
    }
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    auto context = context_or_fail(dc);
    if (!context) return nullptr;
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty size is not an error: the caller gets a 1 by 1 monochrome bitmap, whatever the
    // context's depth.
    if (width == 0 || height == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
    // A memory context makes bitmaps like the one it holds (a new one holds a monochrome bitmap).
    int bits = context->caps.bits_pixel;
    if (context->kind == DcKind::memory && context->surface()) bits = context->surface()->bits_per_pixel();
    return CreateBitmap(width, height, 1, static_cast<UINT>(bits), nullptr);
}

// Answers 0 both for an unknown context and for an index not listed, and the last error is set for
// the first case alone.
int GetDeviceCaps(HDC dc, int index) {
    auto context = context_or_fail(dc);
    if (!context) return 0;
    const DeviceCaps& c = context->caps;
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return c.technology;
    case HORZSIZE: return c.horz_size_mm;
    case VERTSIZE: return c.vert_size_mm;
    case HORZRES: return c.horz_res;
    case VERTRES: return c.vert_res;
    case BITSPIXEL: return c.bits_pixel;
    case PLANES: return 1;
    // The conventional answer for devices deeper than 8 bits per pixel, which have no fixed count
    // of colours; it is given here whatever bits_pixel holds.
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX: return c.logpixels_x;
    case LOGPIXELSY: return c.logpixels_y;
    case PHYSICALWIDTH: return c.physical_width;
    case PHYSICALHEIGHT: return c.physical_height;
    case PHYSICALOFFSETX: return c.physical_offset_x;
    case PHYSICALOFFSETY: return c.physical_offset_y;
    default: return 0;
    }
}

namespace {

// Sets one attribute of a context and answers the previous value, or `failure`.
template <class V>
V exchange_attribute(HDC dc, V DeviceContext::State::*field, V value, V failure) {
    auto context = context_or_fail(dc);
    if (!context) return failure;
    V previous = context->state.*field;
    context->state.*field = value;
    return previous;
}

template <class V>
V read_attribute(HDC dc, V DeviceContext::State::*field, V failure) {
    auto context = context_or_fail(dc);
    return context ? context->state.*field : failure;
}

}  // namespace

COLORREF SetBkColor(HDC dc, COLORREF color) {
    return exchange_attribute(dc, &DeviceContext::State::bk_color, color & color_mask, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) { return read_attribute(dc, &DeviceContext::State::bk_color, CLR_INVALID); }
COLORREF SetTextColor(HDC dc, COLORREF color) {
    return exchange_attribute(dc, &DeviceContext::State::text_color, color & color_mask, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) {
    return read_attribute(dc, &DeviceContext::State::text_color, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        // Both valid modes are non-zero, so 0 cannot be mistaken for a previous mode.
        return 0;
    }
    return exchange_attribute(dc, &DeviceContext::State::bk_mode, mode, 0);
}
int GetBkMode(HDC dc) { return read_attribute(dc, &DeviceContext::State::bk_mode, 0); }

UINT SetTextAlign(HDC dc, UINT align) {
    // The failure value is GDI_ERROR because 0 is the valid alignment TA_LEFT | TA_TOP. The cast
    // gives it the field's type, as the template deduces one V from all its arguments.
    return exchange_attribute(dc, &DeviceContext::State::text_align, align, static_cast<UINT>(GDI_ERROR));
}
UINT GetTextAlign(HDC dc) {
    return read_attribute(dc, &DeviceContext::State::text_align, static_cast<UINT>(GDI_ERROR));
}

DWORD SetLayout(HDC dc, DWORD layout) {
    if (layout & ~(LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return GDI_ERROR;
    }
    // The mapping reads the layout at each conversion, so a change affects later drawing and
    // leaves the pixels already drawn alone.
    return exchange_attribute(dc, &DeviceContext::State::layout, layout, GDI_ERROR);
}
DWORD GetLayout(HDC dc) { return read_attribute(dc, &DeviceContext::State::layout, GDI_ERROR); }

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    auto context = context_or_fail(dc);
    if (!context) return FALSE;
    if (previous) *previous = context->state.origin;
    context->state.origin = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
    auto context = context_or_fail(dc);
    if (!context || !origin) return FALSE;
    *origin = context->state.origin;
    return TRUE;
}

int SaveDC(HDC dc) {
    auto context = context_or_fail(dc);
    if (!context) return 0;
    // The copy includes the tool references, which keep those objects in memory while the state is
    // saved. The selected bitmap and the drawing target are not part of it.
    context->saved.push_back(context->state);
    return static_cast<int>(context->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
    auto context = context_or_fail(dc);
    if (!context) return FALSE;
    const int depth = static_cast<int>(context->saved.size());
    // A negative number counts back from the latest save.
    const int level = saved < 0 ? depth + saved + 1 : saved;
    // With three saves, -1 gives level 3 and -3 gives level 1, while -4 gives 0 and is refused, as
    // is a `saved` of 0.
    if (level < 1 || level > depth) return FALSE;
    // Copied out first, because the resize below destroys this level along with the later ones.
    DeviceContext::State restored = context->saved[static_cast<std::size_t>(level - 1)];
    context->saved.resize(static_cast<std::size_t>(level - 1));
    // Selecting by handle, and not just overwriting the state, moves the selection counts from the
    // current tools to the saved ones. A handle that no longer names an object makes select return
    // early and keep the current tool.
    context->select(restored.pen);
    context->select(restored.brush);
    context->select(restored.font);
    // A saved object deleted since then stays replaced by the one selected now.
    restored.pen = context->state.pen;
    restored.brush = context->state.brush;
    restored.font = context->state.font;
    restored.pen_object = context->state.pen_object;
    restored.brush_object = context->state.brush_object;
    restored.font_object = context->state.font_object;
    // The tools in `restored` now match the current ones, so this assignment brings back the other
    // attributes without upsetting the counts.
    context->state = restored;
    return TRUE;
}
