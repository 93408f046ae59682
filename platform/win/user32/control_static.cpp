// The static class: texts, icons, bitmaps and owner-drawn pictures; notifying statics report
// clicks.
#include "win/gdi32/gdi.h"
#include "win/user32/control_paint.h"
#include "win/user32/controls.h"
#include "win/user32/icon.h"
#include "win/user32/icon_object.h"
#include "win/user32/window_system.h"

namespace win::ui {

namespace {

// Keeps one picture per static control and answers the messages that set, query, fit and paint it.
// The window procedure first offers each message to keep_font, then fetches the control's
// StaticData, which the remaining branches share. WM_CREATE may load the picture that the
// control's text names and then fits the window to an icon. Later STM_ messages replace the shown
// image but leave the loaded one on record, so that WM_NCDESTROY destroys just that one; an image
// set by a message is not destroyed here.
struct StaticData final : ClassData {
    HANDLE image = nullptr;
    WPARAM image_type = IMAGE_ICON;
    HANDLE loaded = nullptr;  // the picture its template named, which it destroys
    WPARAM loaded_type = IMAGE_ICON;
};

// A picture static whose template text names a resource shows that icon or bitmap.
void load_named_picture(HWND control, StaticData& data, const CREATESTRUCTA& create) {
    const DWORD kind = static_cast<DWORD>(create.style) & SS_TYPEMASK;
    if ((kind != SS_ICON && kind != SS_BITMAP) || !create.lpszName) return;
    // A resource number passed as a name is not a pointer, so it must be ruled out before the
    // first character is read.
    if (!IS_INTRESOURCE(create.lpszName) && !create.lpszName[0]) return;
    if (kind == SS_ICON) {
        data.loaded = LoadIconA(create.hInstance, create.lpszName);
        data.image_type = IMAGE_ICON;
    } else {
        data.loaded = LoadBitmapA(create.hInstance, create.lpszName);
        data.image_type = IMAGE_BITMAP;
    }
    data.image = data.loaded;
    // Kept apart from image_type, which exchange_image can change later: the teardown must choose
    // DestroyIcon or DeleteObject by what was loaded.
    data.loaded_type = data.image_type;
    // Its text is the picture's name, not something to show.
    SetWindowTextA(control, "");
}

// An icon static takes its icon's size, unless it centres the icon in its own place.
void fit_icon(HWND control, const StaticData& data) {
    if (style_of(control) & SS_CENTERIMAGE) return;
    // A bitmap leaves the control's size alone, as does a handle that is no known icon.
    const auto icon = data.image_type == IMAGE_ICON ? gdi::find_as<gdi::Icon>(data.image) : nullptr;
    if (!icon) return;
    SetWindowPos(control, nullptr, 0, 0, icon->width(), icon->height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Answers the old image only when it was of the same type: setting a bitmap over an icon gives 0,
// although the icon is no longer shown. The old image is not destroyed.
HANDLE exchange_image(HWND control, StaticData& data, WPARAM type, HANDLE image) {
    const HANDLE previous = data.image_type == type ? data.image : nullptr;
    data.image = image;
    data.image_type = type;
    fit_icon(control, data);
    InvalidateRect(control, nullptr, TRUE);
    return previous;
}

}  // namespace

LRESULT CALLBACK static_procedure(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (keep_font(control, message, wparam, result)) return result;
    auto data = class_data_of<StaticData>(control);
    if (!data) return DefWindowProcA(control, message, wparam, lparam);
    switch (message) {
        case WM_CREATE:
            if (lparam)
                load_named_picture(control, *data, *reinterpret_cast<const CREATESTRUCTA*>(lparam));
            fit_icon(control, *data);
            return 0;
        case WM_NCDESTROY:
            if (data->loaded && data->loaded_type == IMAGE_ICON)
                DestroyIcon(static_cast<HICON>(data->loaded));
            if (data->loaded && data->loaded_type == IMAGE_BITMAP) DeleteObject(data->loaded);
            data->loaded = nullptr;
            return 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case STM_SETICON:
            return reinterpret_cast<LRESULT>(
                exchange_image(control, *data, IMAGE_ICON, reinterpret_cast<HANDLE>(wparam)));
        case STM_GETICON:
            return data->image_type == IMAGE_ICON ? reinterpret_cast<LRESULT>(data->image) : 0;
        case STM_SETIMAGE:
            return reinterpret_cast<LRESULT>(
                exchange_image(control, *data, wparam, reinterpret_cast<HANDLE>(lparam)));
        case STM_GETIMAGE:
            return data->image_type == wparam ? reinterpret_cast<LRESULT>(data->image) : 0;
        case WM_LBUTTONDOWN:
            // The parent hears of the click on the press, without waiting for the release.
            if (style_of(control) & SS_NOTIFY) notify_parent(control, STN_CLICKED);
            return 0;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            paint_control(control, message, wparam, [&](HDC dc, const RECT& client) {
                paint_static(control, dc, client, data->image, data->image_type);
            });
            return 0;
        default:
            return DefWindowProcA(control, message, wparam, lparam);
    }
}

}  // namespace win::ui
