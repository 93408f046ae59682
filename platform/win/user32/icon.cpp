// Icons: creation from bitmaps, description, drawing and destruction.
#include "win/user32/icon_object.h"

#include "win/error.h"
#include "win/gdi32/gdi_dc.h"
#include "win/gdi32/gdi_raster.h"

namespace win::gdi {

// Keeps icons as GDI objects and makes, describes, draws and destroys them. make_icon and
// CreateIconIndirect store pictures of the icon's own and register the object; the other calls
// find it by its handle until DestroyIcon removes it. An icon without a colour picture has a mask
// of double height, the mask above and the image below. DrawIconEx combines mask and image with
// what is already on the destination, so their order matters.
HICON make_icon(const Surface& color, const Surface* mask) {
    auto icon = std::make_shared<Icon>();
    icon->color = color.copy();
    if (mask) {
        icon->mask = mask->copy();
    } else {
        // A mask is made even when the caller has none, because GetIconInfo and DrawIconEx use it
        // without testing for null.
        icon->mask = Surface::make(color.width(), color.height(), 1);
        if (!icon->mask) return nullptr;
    }
    return add_object_as<HICON>(std::move(icon));
}

}  // namespace win::gdi

using namespace win::gdi;

HICON CreateIconIndirect(PICONINFO info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto mask = bitmap_surface(info->hbmMask);
    auto color = info->hbmColor ? bitmap_surface(info->hbmColor) : nullptr;
    // The mask is required. A colour bitmap may be left out, but a handle that is given must be
    // valid. Without colour the mask holds two halves, so its height must be even: 32 by 64 makes
    // a 32 by 32 icon.
    if (!mask || (info->hbmColor && !color) || (!color && mask->height() % 2)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto icon = std::make_shared<Icon>();
    icon->is_icon = info->fIcon != FALSE;
    icon->hotspot = POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    // The mask is kept as a monochrome picture whatever the bitmap it came from.
    icon->mask = Surface::make(mask->width(), mask->height(), 1);
    if (!icon->mask) return nullptr;
    for (int y = 0; y < mask->height(); ++y)
        for (int x = 0; x < mask->width(); ++x)
            icon->mask->set(x, y, icon->mask->value_of(mask->color_at(x, y)));
    if (color) icon->color = color->copy();
    return add_object_as<HICON>(std::move(icon));
}

BOOL GetIconInfo(HICON handle, PICONINFO info) {
    auto icon = find_as<Icon>(handle);
    if (!icon || !info) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    info->fIcon = icon->is_icon ? TRUE : FALSE;
    info->xHotspot = static_cast<DWORD>(icon->hotspot.x);
    info->yHotspot = static_cast<DWORD>(icon->hotspot.y);
    // Each call makes new bitmaps, which the caller has to delete. For an icon without colour,
    // hbmColor is null and the mask comes back with both halves.
    info->hbmMask = make_bitmap(icon->mask->copy());
    info->hbmColor = icon->color ? make_bitmap(icon->color->copy()) : nullptr;
    return TRUE;
}

BOOL DestroyIcon(HICON handle) {
    // The type is checked first, so that the handle of another kind of GDI object is not removed
    // here.
    if (!find_as<Icon>(handle) || !remove_object(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON handle, int width, int height, UINT, HBRUSH background,
                UINT flags) {
    auto context = find_dc(dc);
    auto icon = find_as<Icon>(handle);
    if (!context || !icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // DI_NORMAL is DI_MASK and DI_IMAGE together, so this returns only when neither is asked for.
    // That counts as success with nothing drawn.
    if (!(flags & DI_NORMAL)) return TRUE;
    if (width == 0) width = icon->width();
    if (height == 0) height = icon->height();
    // The background goes down before the mask and the picture, since both combine with what lies
    // beneath them.
    if (auto brush = find_as<Brush>(background); brush && brush->paints())
        fill_logical_rect(*context, RECT{x, y, x + width, y + height}, brush->color);

    // The mask and picture are drawn from contexts of their own, so that the monochrome rules
    // map the mask's bits to the destination's colours (black 0, white 1).
    auto draw = [&](std::shared_ptr<Surface> picture, int source_y, DWORD rop) {
        auto holder = std::make_shared<DeviceContext>(DcKind::memory, context->caps,
                                                      DcTarget{picture, RECT{0, 0, picture->width(), picture->height()}});
        holder->state.bk_color = RGB(255, 255, 255);
        const BlitSource source{holder.get(), picture.get()};
        // The destination's own colours would tint a monochrome picture: draw in black and white.
        const auto kept = context->state;
        context->state.text_color = RGB(0, 0, 0);
        context->state.bk_color = RGB(255, 255, 255);
        blit(*context, BlitRect{x, y, width, height}, &source,
             BlitRect{0, source_y, icon->width(), icon->height()}, rop);
        context->state.text_color = kept.text_color;
        context->state.bk_color = kept.bk_color;
    };
    // Drawn together, the mask is ANDed and the image then XORed. Under a black mask bit a channel
    // of 0xCC becomes 0 and takes the image's 0x40; under a white bit it stays 0xCC if the image
    // is black there. Either part alone is simply copied.
    const bool both = (flags & DI_NORMAL) == DI_NORMAL;
    if (flags & DI_MASK) draw(icon->mask, 0, both ? SRCAND : SRCCOPY);
    if (flags & DI_IMAGE) {
        if (icon->color) draw(icon->color, 0, both ? SRCINVERT : SRCCOPY);
        else draw(icon->mask, icon->height(), both ? SRCINVERT : SRCCOPY);
    }
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    // The zero width and height make DrawIconEx use the icon's own size.
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}
