// Global memory blocks: the movable blocks through which the common dialogs hand out a printer's
// settings and names (PRINTDLGA's hDevMode and hDevNames).
#pragma once

#include "win/types.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Every block is movable whatever the flags say: its bytes are reached through GlobalLock. The
// bytes start zero-filled.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// Null when the block was freed; the block itself when it was not one.
HGLOBAL GlobalFree(HGLOBAL block);
