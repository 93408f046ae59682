// How the predefined controls and dialogs draw themselves (for the platform layer's units).
#pragma once

#include <functional>
#include <string>

#include "win/user32/window.h"

namespace win::ui {

// Draws a control for WM_PAINT (one paint cycle: BeginPaint, `paint(dc, client rectangle)`,
// EndPaint) or WM_PRINTCLIENT (into the context it brings).
void paint_control(HWND window, UINT message, WPARAM wparam,
                   const std::function<void(HDC dc, const RECT& client)>& paint);

struct ButtonLook {
    WPARAM check = 0;
    bool pushed = false;
    bool focused = false;
    HANDLE image = nullptr;
    WPARAM image_type = 0;
};
void paint_button(HWND button, HDC dc, const RECT& client, const ButtonLook& look);

// A static: its text, or its icon or bitmap; an owner-drawn one asks its parent.
void paint_static(HWND control, HDC dc, const RECT& client, HANDLE image, WPARAM image_type);

// An edit, or the selection field of a combo box, showing `text`.
void paint_text_field(HWND control, HDC dc, const RECT& client, const std::string& text,
                      bool drop_button);

// An up-down control's two arrows, side by side when `horizontal`.
void paint_up_down(HWND control, HDC dc, const RECT& client, bool horizontal);

// A progress bar filled to `position` of `low`..`high`.
void paint_progress(HWND control, HDC dc, const RECT& client, int low, int high, int position);

// Asks the parent to draw an owner-drawn control (WM_DRAWITEM with ODA_DRAWENTIRE).
void draw_owner_item(HWND control, HDC dc, const RECT& client, UINT kind, UINT state);

// The brush and colours the parent chooses for a control (WM_CTLCOLOR*), set into `dc`.
HBRUSH control_colors(HWND control, HDC dc, UINT message);

}  // namespace win::ui
