// What the window system draws its frames and controls with: system colours, 3-D edges, text in
// a window's font, and the clipping of a child's drawing to its place (for the platform layer's
// units).
#pragma once

#include <string>

#include "win/gdi32/gdi.h"
#include "win/user32/window.h"

namespace win::ui {

// A rectangle of one colour in the context's logical units, within what it may draw.
void fill(HDC dc, const RECT& rect, COLORREF color);

// The edges of Windows' 3-D look, each one or two pixels wide inside `rect`.
enum class Edge {
    raised,       // a button: light outside top-left, dark shadow outside bottom-right
    sunken,       // an edit's client edge: shadow outside top-left, light inside
    etched,       // a group box's frame
    thin_raised,  // one pixel: light top-left, shadow bottom-right
    thin_sunken,  // one pixel: shadow top-left, light bottom-right
};
void draw_edge(HDC dc, RECT rect, Edge edge);
// Shrinks a rectangle by what an edge takes.
RECT inside(const RECT& rect, int by);

// Draws text in the window's font (WM_GETFONT, else the default GUI font) with the DrawText
// format, transparently, in `color`.
void draw_window_text(HWND window, HDC dc, const std::string& text, RECT rect, UINT format,
                      COLORREF color);

// The size of a text in the window's font.
SIZE text_size(HWND window, HDC dc, const std::string& text);

// The frame and caption of a window, at the context's origin (its window coordinates).
void draw_frame(HWND window, HDC dc);

// While it lives, the context draws at `offset` from where it drew and only within `size` there.
class ChildPlace {
  public:
    ChildPlace(HDC dc, POINT offset, SIZE size);
    ~ChildPlace();
    ChildPlace(const ChildPlace&) = delete;
    ChildPlace& operator=(const ChildPlace&) = delete;

  private:
    HDC dc_;
    int saved_;
};

}  // namespace win::ui
