// Raster operations on device contexts: the blit every copy, stretch and fill goes through (for
// the platform layer's units).
#pragma once

#include "win/gdi32/gdi_dc.h"

namespace win::gdi {

// Where a blit's pixels come from: a context (its mapping, its background colour for the
// colour-to-monochrome rule) or a bare surface of a device-independent bitmap.
struct BlitSource {
    const DeviceContext* dc = nullptr;
    const Surface* surface = nullptr;
};

struct BlitRect {
    std::int64_t x, y, width, height;
};

// Copies source onto dest with a three-operand raster operation, stretching (nearest pixel)
// when the sizes differ and mirroring for negative extents or a right-to-left destination.
// Source may be null when the operation does not read it. False when the operation needs a
// source that is missing.
bool blit(DeviceContext& dest, const BlitRect& to, const BlitSource* source, const BlitRect& from,
          DWORD rop);

// Whether a raster operation reads the source or the pattern (brush).
bool rop_uses_source(DWORD rop);
bool rop_uses_pattern(DWORD rop);

// Fills a logical rectangle of dest with a colour (right and bottom excluded).
void fill_logical_rect(DeviceContext& dest, const RECT& rect, COLORREF color);
// Fills a rectangle of the surface, within what the context may draw and `clip` when given.
void fill_device_rect(DeviceContext& dest, const RECT& device, COLORREF color, const RECT* clip = nullptr);

}  // namespace win::gdi
