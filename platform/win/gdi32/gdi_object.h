// GDI objects (pens, brushes, fonts, bitmaps, contexts, icons, metafiles) and the table behind
// their handles (for the platform layer's units).
#pragma once

#include <atomic>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "win/gdi32/gdi.h"
#include "win/gdi32/gdi_surface.h"

namespace win::gdi {

class Object {
public:
    virtual ~Object() = default;
    // The GetObjectType value.
    virtual DWORD type() const = 0;

    // Stock objects are never deleted; DeleteObject answers success and keeps them.
    bool stock = false;
    // How many device contexts have the object selected; a selected object is not deleted.
    std::atomic<int> selections{0};
};

class Pen final : public Object {
public:
    Pen(int style_, int width_, COLORREF color_) : style(style_), width(width_), color(color_) {}
    DWORD type() const override { return OBJ_PEN; }
    bool draws() const { return style != PS_NULL; }
    int style;
    int width;
    COLORREF color;
};

class Brush final : public Object {
public:
    Brush(UINT style_, COLORREF color_) : style(style_), color(color_) {}
    DWORD type() const override { return OBJ_BRUSH; }
    bool paints() const { return style != BS_NULL; }
    UINT style;
    COLORREF color;
};

class Font final : public Object {
public:
    explicit Font(const LOGFONTA& description_) : description(description_) {}
    DWORD type() const override { return OBJ_FONT; }
    LOGFONTA description;
};

class Bitmap final : public Object {
public:
    explicit Bitmap(std::shared_ptr<Surface> surface_) : surface(std::move(surface_)) {}
    DWORD type() const override { return OBJ_BITMAP; }
    std::shared_ptr<Surface> surface;
    // The memory context the bitmap is selected into: a bitmap serves one context at a time
    // (the stock bitmap excepted).
    std::atomic<HDC> selected_in{nullptr};
};

// Adds an object and answers its handle. Handles are never reused, so a stale handle is
// unknown rather than another object.
void* add_object(std::shared_ptr<Object> object);
// The object behind a handle, or null (unknown handle or stock index).
std::shared_ptr<Object> find_object(const void* handle);
// The object as its own class, or null. Every object class is final, so comparing the dynamic
// type is exact, and cheaper than a cast that searches the class tree.
template <class T>
std::shared_ptr<T> object_as(std::shared_ptr<Object> object) {
    static_assert(std::is_final_v<T>);
    if (!object) return nullptr;
    const Object& held = *object;
    if (typeid(held) != typeid(T)) return nullptr;
    return std::static_pointer_cast<T>(std::move(object));
}
template <class T>
std::shared_ptr<T> find_as(const void* handle) {
    return object_as<T>(find_object(handle));
}
// Drops the table's reference; false when the handle is unknown.
bool remove_object(const void* handle);

// Typed handle of a new object.
template <class H>
H add_object_as(std::shared_ptr<Object> object) {
    return static_cast<H>(add_object(std::move(object)));
}

// The stock objects every context starts with.
HPEN stock_pen(int index);
HBRUSH stock_brush(int index);
HFONT stock_font(int index);
// The 1 x 1 monochrome bitmap a new memory context holds.
HBITMAP default_bitmap();

// A new bitmap object over a surface; null when there is none.
HBITMAP make_bitmap(std::shared_ptr<Surface> surface);
// The surface of a bitmap handle, or null.
std::shared_ptr<Surface> bitmap_surface(HBITMAP bitmap);

}  // namespace win::gdi
