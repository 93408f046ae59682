// Pictures of windows: a window drawn whole (frame, client area, children) into a bitmap through
// WM_PRINT, and written to a BMP or PNG file (the host's screenshots).
#pragma once

#include <string>

#include "win/types.h"

namespace win {

// A new 32-bit bitmap of the window as large as its window rectangle; null for an unknown window
// or one of no size. The caller deletes it.
HBITMAP picture_of_window(HWND window);

// Writes the window's picture to a file: PNG when the path ends in ".png" (any case), else BMP.
// False when the window is unknown or the file cannot be written whole.
bool save_window_picture(HWND window, const std::string& path);

}  // namespace win
