// The graphics device interface: bitmaps, device contexts, pens, brushes, fonts, text and blits.
#pragma once

#include "win/types.h"

// ---- structures ----

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // The distance in bytes between the starts of two rows, padding included, so step through rows
    // with this value and not with one computed from the width and depth.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
using LPBITMAP = BITMAP*;

// Counts the terminating null, so a face name holds at most 31 characters.
inline constexpr int LF_FACESIZE = 32;

// The sign of lfHeight selects what is measured: a positive value is the height of the whole cell,
// a negative one the height of the characters without internal leading, and 0 asks for a default
// size.
struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;
using LPLOGFONTA = LOGFONTA*;

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

// Blue comes first here, while a COLORREF keeps red in its lowest byte. Pure red is 0x000000FF as
// a COLORREF but the bytes 00 00 FF 00 here, so copying one over the other swaps red and blue.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

#pragma pack(push, 2)
// The 2-byte packing around this struct keeps bfSize at offset 2 and the whole at 14 bytes, as
// bitmap files store it. With natural alignment it would grow to 16 bytes and the fields after
// bfType would be read from the wrong places.
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // Positive when the rows run from the bottom up, negative when they run from the top down;
    // take the absolute value before using it as a size.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

// The one-element array marks where a colour table of variable length starts. Size an allocation
// from the header: 256 colours need 40 + 256 * 4 = 1064 bytes, while sizeof(BITMAPINFO) covers
// just one colour.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// ---- constants ----

// Raster operations (three-operand codes: pattern, source, destination).
inline constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 of each code are a truth table, built by applying the operation to pattern = F0,
// source = CC and destination = AA. Here CC | AA = EE, and SRCAND below gives CC & AA = 88.
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Layouts.
inline constexpr DWORD LAYOUT_RTL = 0x00000001;
inline constexpr DWORD LAYOUT_BITMAPORIENTATIONPRESERVED = 0x00000008;
// Marks failure where 0 is a legitimate answer, as with a layout or a text alignment.
inline constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// Object types (GetObjectType).
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
// Memory contexts report this type and not OBJ_DC, so a check for device contexts has to accept
// both values.
inline constexpr DWORD OBJ_MEMDC = 10;
inline constexpr DWORD OBJ_ENHMETAFILE = 13;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;

// Brush styles.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;

// Font weights, character sets and qualities the fonts are described with.
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;

// Text alignment.
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
// Contains the bit of TA_RIGHT (6 = 4 + 2), so a plain bit test for TA_RIGHT also succeeds on
// centred text. Mask with TA_CENTER and compare the result.
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
// Contains the bit of TA_BOTTOM (24 = 16 + 8), so the vertical alignment also has to be masked and
// compared, not tested bit by bit.
inline constexpr UINT TA_BASELINE = 24;

// ExtTextOut options.
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x00000000;
// Zero, like DT_TOP: it is in effect when neither DT_CENTER nor DT_RIGHT is set and cannot be
// tested as a bit.
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
// DT_VCENTER and DT_BOTTOM take effect together with this flag, because they place a single line
// within the rectangle.
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_NOCLIP = 0x00000100;
// Measures without drawing and writes the resulting extent back into the caller's rectangle, so
// pass a copy if the original is still needed.
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_RTLREADING = 0x00020000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;

// Device capabilities.
inline constexpr int DRIVERVERSION = 0;
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
// The four PHYSICAL indices describe a printer's sheet in pixels; the default capabilities leave
// them 0.
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;
// An answer to TECHNOLOGY, not a DrawText format in spite of the prefix: it has the same value as
// DT_CENTER, and DT_RASPRINTER the same as DT_RIGHT.
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
// The RC_ values are bits of the RASTERCAPS answer, to be tested with a mask.
inline constexpr int RC_BITBLT = 1;
inline constexpr int RC_STRETCHBLT = 0x0800;
inline constexpr int RC_STRETCHDIB = 0x2000;

// Device-independent bitmaps.
inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr UINT DIB_RGB_COLORS = 0;

// The colour functions answer this on failure, since 0 is black and so a valid colour.
#define CLR_INVALID 0xFFFFFFFF

// ---- objects ----

HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
// A macro replaces the name wherever it appears, so a member function called GetObject is renamed
// too in files that include this header.
#define GetObject GetObjectA
DWORD GetObjectType(HGDIOBJ object);

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
// Pass the screen's or a window's context to get a colour bitmap; a new memory context still holds
// a monochrome bitmap and yields another of that kind.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirectA(const LOGFONTA* font);
#define CreateFontIndirect CreateFontIndirectA

// ---- device contexts ----

HDC CreateCompatibleDC(HDC dc);
// Selected objects are released from the context but not deleted; their creator still has to
// delete them.
BOOL DeleteDC(HDC dc);
// The screen's context for a null window; a window's client area or whole window otherwise.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// Keep the answer and select it again when done, so that the caller's own object is free of the
// context before it is deleted.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
int GetDeviceCaps(HDC dc, int index);

COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
DWORD SetLayout(HDC dc, DWORD layout);
DWORD GetLayout(HDC dc);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);
// Answers the new depth, counted from 1, which RestoreDC accepts as its level; 0 means failure.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);

// ---- pixels, lines and areas ----

COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Draws with the current pen from the current position up to, not including, (x, y).
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
// Starts at the current position and leaves it at the last point, whereas Polyline starts at its
// first point and neither reads nor moves the current position.
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
// Outline with the current pen, inside with the current brush; right and bottom excluded.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// ---- blits ----

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                int source_y, int source_width, int source_height, DWORD rop);
int StretchDIBits(HDC dest, int x, int y, int width, int height, int source_x, int source_y,
                  int source_width, int source_height, const void* bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop);

// ---- text ----

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
#define TextOut TextOutA
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT* advances);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
#define GetTextExtentPoint32 GetTextExtentPoint32A
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
#define GetTextMetrics GetTextMetricsA
// Answers the height of the text drawn (or measured, with DT_CALCRECT); 0 on failure.
int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);
#define DrawText DrawTextA
