// Icons: made from a colour picture and a mask, described, drawn and destroyed.
#pragma once

#include "win/types.h"

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;

// DrawIconEx flags.
inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;

// Makes an icon from copies of the two bitmaps (the caller keeps and deletes its own). A null
// colour bitmap makes a monochrome icon whose mask holds the AND half over the XOR half.
HICON CreateIconIndirect(PICONINFO info);
// Fills info with new copies of the icon's bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, PICONINFO info);
BOOL DestroyIcon(HICON icon);
// The mask is ANDed onto the destination and the picture XORed over it (DI_NORMAL); either alone
// is copied. A size of 0 takes the icon's own.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                HBRUSH background, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
