// Pictures of windows, drawn through WM_PRINT and written as BMP or PNG files.
#include "win/user32/window_picture.h"

#include "win/gdi32/gdi.h"
#include "win/gdi32/gdi_image.h"
#include "win/gdi32/gdi_object.h"
#include "win/kernel32/text.h"
#include "win/user32/window.h"

namespace win {

// Draws a window into a new 32-bit bitmap by selecting it into a memory context and sending
// WM_PRINT, then encodes the bitmap's surface to a file. The bitmap belongs to whoever called
// picture_of_window, so save_window_picture deletes it whether or not the write succeeded.
HBITMAP picture_of_window(HWND window) {
    RECT place;
    if (!GetWindowRect(window, &place)) return nullptr;
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    if (width <= 0 || height <= 0) return nullptr;
    const HBITMAP picture = CreateBitmap(width, height, 1, 32, nullptr);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ kept = SelectObject(dc, picture);
    SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                 PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    // Putting the former bitmap back releases the picture before the context goes.
    if (kept) SelectObject(dc, kept);
    DeleteDC(dc);
    return picture;
}

bool save_window_picture(HWND window, const std::string& path) {
    const HBITMAP picture = picture_of_window(window);
    const auto bitmap = gdi::find_as<gdi::Bitmap>(picture);
    bool written = false;
    if (bitmap && bitmap->surface) {
        // The length test comes first, since size() - 4 would wrap around on a shorter path.
        const bool png =
            path.size() >= 4 &&
            mb_compare_no_case(std::string_view(path).substr(path.size() - 4), ".png") == 0;
        written = gdi::write_bytes(path, png ? gdi::encode_png_file(*bitmap->surface)
                                             : gdi::encode_bmp_file(*bitmap->surface));
    }
    if (picture) DeleteObject(picture);
    return written;
}

}  // namespace win
