// Device contexts: what a context draws on, its attributes and its coordinate mapping. The entry
// through which the window system and the printer driver make contexts over their own surfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "win/gdi32/gdi_object.h"

namespace win::gdi {

// The part two rectangles share; an empty one when they do not meet (right and bottom excluded).
RECT intersect(const RECT& a, const RECT& b);

enum class DcKind { memory, display, window, printer };

// Coordinates far outside any surface are held at +-2^30: nothing is drawn there, and sums of two
// of them cannot overflow.
inline LONG clamp_coord(std::int64_t v) {
    constexpr std::int64_t limit = std::int64_t{1} << 30;
    return static_cast<LONG>(v < -limit ? -limit : v > limit ? limit : v);
}

// What GetDeviceCaps answers for a device.
struct DeviceCaps {
    int technology = DT_RASDISPLAY;
    int horz_res = 1024;     // pixels
    int vert_res = 768;
    int horz_size_mm = 270;  // millimetres
    int vert_size_mm = 203;
    int logpixels_x = 96;
    int logpixels_y = 96;
    int bits_pixel = 32;
    // Printers: the whole sheet and the offset of the printable area, in pixels.
    int physical_width = 0;
    int physical_height = 0;
    int physical_offset_x = 0;
    int physical_offset_y = 0;
};

// Where a context draws: a surface and the part of it that is the context's area. Logical (0, 0)
// is the area's top left; nothing is drawn outside the area.
struct DcTarget {
    std::shared_ptr<Surface> surface;
    RECT area{};
};

class DeviceContext;

// What the owner of a non-memory context (a window's painting, a printer's document) attaches.
class DcExtension {
public:
    virtual ~DcExtension() = default;
    // The context is being deleted or released.
    virtual void on_delete(DeviceContext&) {}
};

class DeviceContext final : public Object {
public:
    DeviceContext(DcKind kind_, const DeviceCaps& caps_, DcTarget target);
    DWORD type() const override { return kind == DcKind::memory ? OBJ_MEMDC : OBJ_DC; }

    // Attributes a context keeps and SaveDC saves.
    struct State {
        COLORREF bk_color = RGB(255, 255, 255);
        COLORREF text_color = RGB(0, 0, 0);
        int bk_mode = OPAQUE;
        UINT text_align = TA_LEFT | TA_TOP;
        DWORD layout = 0;
        POINT origin{0, 0};    // viewport origin
        POINT position{0, 0};  // current position, logical
        RECT clip{};           // extra clip, relative to the area; empty means the whole area
        HPEN pen = nullptr;
        HBRUSH brush = nullptr;
        HFONT font = nullptr;
        std::shared_ptr<Pen> pen_object;
        std::shared_ptr<Brush> brush_object;
        std::shared_ptr<Font> font_object;
    };

    const DcKind kind;
    DeviceCaps caps;
    State state;
    std::vector<State> saved;
    HBITMAP bitmap = nullptr;  // memory contexts: the selected bitmap
    std::shared_ptr<DcExtension> extension;
    HDC handle = nullptr;

    const DcTarget& target() const { return target_; }
    Surface* surface() const { return target_.surface.get(); }
    // Draws on another surface from now on (a printer's next page, a bitmap selected).
    void retarget(DcTarget target);

    int area_width() const { return target_.area.right - target_.area.left; }
    int area_height() const { return target_.area.bottom - target_.area.top; }
    bool mirrored() const { return (state.layout & LAYOUT_RTL) != 0; }

    // Logical to surface coordinates (the mirror of a right-to-left layout applied), computed
    // wide and held within +-2^30 so that far-off coordinates cannot overflow what uses them.
    POINT to_device(std::int64_t x, std::int64_t y) const;
    // Whether a surface pixel may be drawn: inside the surface, the area and the clip.
    bool drawable(int x, int y) const;
    // The logical rectangle in surface coordinates, normalised (right and bottom excluded).
    RECT to_device_rect(const RECT& logical) const;
    // The drawable part of the surface (area, clip and surface bounds).
    RECT drawable_rect() const;
    // Sets the extra clip, relative to the area (an empty rectangle clears it).
    void set_clip(const RECT& clip) { state.clip = clip; }

    // Selected objects (never null: the defaults stand until something else is selected).
    const Pen& pen() const { return *state.pen_object; }
    const Brush& brush() const { return *state.brush_object; }
    const Font& font() const { return *state.font_object; }
    // Selects a pen, brush, font or (memory contexts) bitmap; answers the previous one, or null
    // when the object cannot be selected here.
    HGDIOBJ select(HGDIOBJ object);
    // Drops every selection (the context is going away).
    void deselect_all();

    void put(int x, int y, COLORREF color) {
        if (drawable(x, y)) target_.surface->set(x, y, target_.surface->value_of(color));
    }

private:
    DcTarget target_;
};

// Registers a context and answers its handle. Pen, brush and font start as the stock defaults.
HDC open_dc(std::shared_ptr<DeviceContext> dc);
// A context over a surface, for the window system (kind window or display) and the printer
// driver (kind printer, retargeted page by page).
HDC open_surface_dc(DcKind kind, const DeviceCaps& caps, DcTarget target,
                    std::shared_ptr<DcExtension> extension = nullptr);
std::shared_ptr<DeviceContext> find_dc(HDC dc);
// Deselects everything, tells the extension and removes the context.
bool close_dc(HDC dc);

}  // namespace win::gdi
