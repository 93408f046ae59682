// A window's picture for pixel checks: drawn whole as the screen would show it, read by position
// relative to the window's top left corner or to one of its controls.
#pragma once

#include "win/gdi.h"
#include "win/window.h"
#include "win/window_picture.h"

namespace tools_test {

class WindowPixels {
public:
    explicit WindowPixels(HWND window) : window_(window), bitmap_(win::picture_of_window(window)) {
        dc_ = CreateCompatibleDC(nullptr);
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~WindowPixels() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

    bool valid() const { return bitmap_ != nullptr; }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
    // A control's rectangle in the picture.
    RECT place_of(int controlId) const {
        RECT window{}, control{};
        GetWindowRect(window_, &window);
        GetWindowRect(GetDlgItem(window_, controlId), &control);
        return {control.left - window.left, control.top - window.top, control.right - window.left,
                control.bottom - window.top};
    }
    // How many pixels of `rect` have `color`.
    int count(const RECT& rect, COLORREF color) const {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) n += at(x, y) == color ? 1 : 0;
        return n;
    }
    // Whether `rect` holds a pixel darker than the dialog face: text, a frame or a box.
    bool inked(const RECT& rect) const {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                const COLORREF c = at(x, y);
                if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) return true;
            }
        return false;
    }

private:
    HWND window_;
    HBITMAP bitmap_;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace tools_test
