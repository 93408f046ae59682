// Icon objects behind HICON handles (for the platform layer's units: resources, image lists,
// buttons with pictures).
#pragma once

#include "win/gdi32/gdi_object.h"
#include "win/user32/icon.h"

namespace win::gdi {

class Icon final : public Object {
public:
    DWORD type() const override { return 0; }  // not a GDI object: DeleteObject refuses it
    bool is_icon = true;
    POINT hotspot{0, 0};
    std::shared_ptr<Surface> mask;   // monochrome; twice the height when there is no colour
    std::shared_ptr<Surface> color;  // null for a monochrome icon
    int width() const { return mask->width(); }
    int height() const { return color ? color->height() : mask->height() / 2; }
};

// A new icon over copies of a colour picture and mask (mask may be null: nothing transparent).
HICON make_icon(const Surface& color, const Surface* mask);

}  // namespace win::gdi
