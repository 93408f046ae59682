// Bitmaps and icons loaded from a module's resources or from a file.
#pragma once

#include "win/types.h"

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_SHARED = 0x8000;

// Bitmap resource `name` (MAKEINTRESOURCE(id), "#id" or a name) of the module as a new bitmap
// the caller deletes; null when the module has no such bitmap or it cannot be read.
HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name);
#define LoadBitmap LoadBitmapA
// Icon group `name` of the module: the image nearest 32 x 32 pixels with the most colours, as a
// new icon the caller destroys. A null module or name gives null.
HICON LoadIconA(HINSTANCE module, LPCSTR name);
#define LoadIcon LoadIconA
// A bitmap or icon from the module's resources, or with LR_LOADFROMFILE from the BMP or ICO file
// `name` (a path of the system). Icons take the image nearest width x height (0: 32 x 32).
HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int width, int height, UINT flags);
#define LoadImage LoadImageA
