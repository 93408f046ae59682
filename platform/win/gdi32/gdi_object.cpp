// The GDI object table, stock objects, object creation, deletion and description.
#include "win/gdi32/gdi_object.h"

#include <array>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "win/error.h"

namespace win::gdi {
namespace {

// The table keeps one reference to each object under its handle value, and the lock guards both
// the map and the key counter. Creation calls add through add_object, queries look up through
// find_object, and DeleteObject ends in remove_object. Lookups hand out shared pointers, so an
// object removed from the table lives on until its last user lets go. The stock objects sit in
// this same table and are told apart only by their stock flag.
struct ObjectTable {
    std::mutex lock;
    std::unordered_map<ULONG_PTR, std::shared_ptr<Object>> objects;
    // GDI handles live in their own range, apart from kernel handles.
    ULONG_PTR next_key = 0x10000000;
};

// Built on the first call, so the table is ready even for a caller that runs during static
// initialisation.
ObjectTable& table() {
    static ObjectTable instance;
    return instance;
}

ULONG_PTR key_of(const void* handle) { return reinterpret_cast<ULONG_PTR>(handle); }

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face name
// always ends in a zero.
LOGFONTA gui_font_description(const char* face, LONG height, BYTE pitch) {
    LOGFONTA f{};
    f.lfHeight = height;
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = DEFAULT_CHARSET;
    f.lfPitchAndFamily = pitch;
    std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
    return f;
}

// Every stock object, made once, in the index order of GetStockObject.
struct StockObjects {
    // An index the constructor does not fill stays null, and GetStockObject returns that null just
    // as it does for an index out of range.
    std::array<void*, DEFAULT_GUI_FONT + 1> handles{};
    HBITMAP bitmap = nullptr;

    // Each add_object call takes the table lock, which is not recursive, so the first call to
    // stock() must not come from code that already holds it.
    StockObjects() {
        auto add = [this](int index, std::shared_ptr<Object> object) {
            // The flag is set before the object enters the table, so no lookup can find a stock
            // object that DeleteObject would still remove.
            object->stock = true;
            handles[static_cast<std::size_t>(index)] = add_object(std::move(object));
        };
        add(WHITE_BRUSH, std::make_shared<Brush>(BS_SOLID, RGB(255, 255, 255)));
        add(LTGRAY_BRUSH, std::make_shared<Brush>(BS_SOLID, RGB(192, 192, 192)));
        add(GRAY_BRUSH, std::make_shared<Brush>(BS_SOLID, RGB(128, 128, 128)));
        add(DKGRAY_BRUSH, std::make_shared<Brush>(BS_SOLID, RGB(64, 64, 64)));
        add(BLACK_BRUSH, std::make_shared<Brush>(BS_SOLID, RGB(0, 0, 0)));
        add(NULL_BRUSH, std::make_shared<Brush>(BS_NULL, 0));
        add(WHITE_PEN, std::make_shared<Pen>(PS_SOLID, 1, RGB(255, 255, 255)));
        add(BLACK_PEN, std::make_shared<Pen>(PS_SOLID, 1, RGB(0, 0, 0)));
        add(NULL_PEN, std::make_shared<Pen>(PS_NULL, 1, 0));
        // Three stock indexes share this description, but each gets its own Font object and
        // handle.
        const LOGFONTA fixed = gui_font_description("Fixedsys", 15, FIXED_PITCH);
        add(OEM_FIXED_FONT, std::make_shared<Font>(fixed));
        add(ANSI_FIXED_FONT, std::make_shared<Font>(fixed));
        add(ANSI_VAR_FONT, std::make_shared<Font>(gui_font_description("MS Sans Serif", 13, VARIABLE_PITCH)));
        add(SYSTEM_FONT, std::make_shared<Font>(gui_font_description("System", 16, VARIABLE_PITCH)));
        add(DEVICE_DEFAULT_FONT, std::make_shared<Font>(gui_font_description("System", 16, VARIABLE_PITCH)));
        add(SYSTEM_FIXED_FONT, std::make_shared<Font>(fixed));
        add(DEFAULT_GUI_FONT, std::make_shared<Font>(gui_font_description("MS Shell Dlg", -11, VARIABLE_PITCH)));
        // This bitmap has no stock index, so its handle is kept in a member of its own; the flag
        // still protects it from DeleteObject.
        auto one_pixel = std::make_shared<Bitmap>(Surface::make(1, 1, 1));
        one_pixel->stock = true;
        bitmap = static_cast<HBITMAP>(add_object(std::move(one_pixel)));
    }
};

StockObjects& stock() {
    static StockObjects instance;
    return instance;
}

// A null buffer asks for the size needed. Otherwise the buffer must hold the whole structure: a
// short or negative size fails with 0, and a larger one succeeds with only sizeof(T) bytes
// written.
template <class T>
int copy_description(const T& description, int size, LPVOID buffer) {
    constexpr int needed = static_cast<int>(sizeof(T));
    if (!buffer) return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, &description, sizeof(T));
    return needed;
}

}  // namespace

void* add_object(std::shared_ptr<Object> object) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    const ULONG_PTR key = t.next_key;
    // Reading and advancing the counter under one lock keeps handles distinct: 0x10000000, then
    // 0x10000004, and so on.
    t.next_key += 4;
    t.objects.emplace(key, std::move(object));
    return reinterpret_cast<void*>(key);
}

std::shared_ptr<Object> find_object(const void* handle) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(key_of(handle));
    // The reference is copied while the lock is held, so a removal on another thread cannot
    // destroy the object under the caller.
    return it == t.objects.end() ? nullptr : it->second;
}

bool remove_object(const void* handle) {
    // Locals are destroyed in reverse order, so this must stay declared above the guard; below it,
    // the object's destructor would run with the table locked.
    std::shared_ptr<Object> object;  // released outside the lock
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(key_of(handle));
    if (it == t.objects.end()) return false;
    object = std::move(it->second);
    t.objects.erase(it);
    return true;
}

// The cast does not check the kind, so the index passed to each of these three must name an object
// of that type.
HPEN stock_pen(int index) { return static_cast<HPEN>(GetStockObject(index)); }
HBRUSH stock_brush(int index) { return static_cast<HBRUSH>(GetStockObject(index)); }
HFONT stock_font(int index) { return static_cast<HFONT>(GetStockObject(index)); }
HBITMAP default_bitmap() { return stock().bitmap; }

// Takes the result of Surface::make directly: a null surface becomes a null handle with the error
// set.
HBITMAP make_bitmap(std::shared_ptr<Surface> surface) {
    if (!surface) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return add_object_as<HBITMAP>(std::make_shared<Bitmap>(std::move(surface)));
}

// A handle of another kind gives null, like an unknown one. The surface is shared, not copied, so
// drawing on it changes the bitmap.
std::shared_ptr<Surface> bitmap_surface(HBITMAP bitmap) {
    auto b = find_as<Bitmap>(bitmap);
    return b ? b->surface : nullptr;
}

}  // namespace win::gdi

using namespace win::gdi;

HGDIOBJ GetStockObject(int index) {
    auto& s = stock();
    if (index < 0 || index >= static_cast<int>(s.handles.size())) return nullptr;
    return s.handles[static_cast<std::size_t>(index)];
}

BOOL DeleteObject(HGDIOBJ handle) {
    auto object = find_object(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Tested before the kind and the selection count, so a stock object reports success even while
    // it is selected.
    if (object->stock) return TRUE;
    // Contexts and icons have their own release calls.
    const DWORD kind = object->type();
    if (kind != OBJ_PEN && kind != OBJ_BRUSH && kind != OBJ_FONT && kind != OBJ_BITMAP) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->selections.load() > 0) return FALSE;  // still selected into a context
    // Only the table's reference goes here; code that still holds the object can finish with it.
    return remove_object(handle) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ handle) {
    auto object = find_object(handle);
    return object ? object->type() : 0;
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
    auto object = find_object(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (auto* bitmap = dynamic_cast<Bitmap*>(object.get())) {
        // The surface is used without a null test, so a Bitmap must never be built without one;
        // make_bitmap refuses that case.
        const Surface& s = *bitmap->surface;
        // Fields not set below stay zero, so bmBits is null and the caller gets no pointer to the
        // pixels.
        BITMAP b{};
        b.bmWidth = s.width();
        b.bmHeight = s.height();
        b.bmWidthBytes = s.width_bytes();
        b.bmPlanes = 1;
        b.bmBitsPixel = static_cast<WORD>(s.bits_per_pixel());
        return copy_description(b, size, buffer);
    }
    if (auto* font = dynamic_cast<Font*>(object.get()))
        return copy_description(font->description, size, buffer);
    if (auto* pen = dynamic_cast<Pen*>(object.get())) {
        // A LOGPEN carries its width in the x of a POINT; y is unused.
        LOGPEN p{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color};
        return copy_description(p, size, buffer);
    }
    if (auto* brush = dynamic_cast<Brush*>(object.get())) {
        LOGBRUSH b{brush->style, brush->color, 0};
        return copy_description(b, size, buffer);
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    if (planes != 1 || width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An empty size gives a 1 x 1 monochrome bitmap, as on Windows.
    if (width == 0 || height == 0) return make_bitmap(Surface::make(1, 1, 1));
    // Null here means a depth other than 1, 24 or 32, or a size beyond the surface limits.
    auto surface = Surface::make(width, height, static_cast<int>(bits_per_pixel));
    if (!surface) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (bits) {
        // Device-dependent rows, padded to 16 bits: 1 bit per pixel with the leftmost pixel in
        // the high bit, or blue, green, red (and one unused byte for 32 bits).
        const auto* data = static_cast<const BYTE*>(bits);
        // The caller's buffer must hold height times this many bytes, as no length is passed to
        // check against.
        const int stride = surface->width_bytes();
        for (int y = 0; y < height; ++y) {
            const BYTE* row = data + static_cast<std::size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                if (surface->monochrome()) {
                    // For x = 10 this reads byte 1 and shifts by 5, which picks the third bit from
                    // the top.
                    surface->set(x, y, (row[x / 8] >> (7 - x % 8)) & 1u);
                } else {
                    const BYTE* p = row + x * (surface->bits_per_pixel() / 8);
                    surface->set(x, y, RGB(p[2], p[1], p[0]));
                }
            }
        }
    }
    return make_bitmap(std::move(surface));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A width below 1 becomes 1, and GetObjectA later reports that adjusted width and the masked
    // colour.
    return add_object_as<HPEN>(std::make_shared<Pen>(style, width < 1 ? 1 : width, color & color_mask));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return add_object_as<HBRUSH>(std::make_shared<Brush>(BS_SOLID, color & color_mask));
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGFONTA description = *font;
    // The caller's name may fill the whole array, so the copy is cut to end in a zero.
    description.lfFaceName[LF_FACESIZE - 1] = '\0';
    return add_object_as<HFONT>(std::make_shared<Font>(description));
}
