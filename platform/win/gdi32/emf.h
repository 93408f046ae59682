// Enhanced metafiles: pictures kept as GDI records, made from bytes, described and played into a
// device context.
#pragma once

#include "win/gdi32/gdi.h"

using RECTL = RECT;
using SIZEL = SIZE;
struct POINTL {
    LONG x;
    LONG y;
};

struct ENHMETAHEADER {
    DWORD iType;
    DWORD nSize;
    RECTL rclBounds;  // in device units of the reference device, inclusive
    RECTL rclFrame;   // in 0.01 millimetres, inclusive
    DWORD dSignature;
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    SIZEL szlDevice;       // the reference device in pixels
    SIZEL szlMillimeters;  // and in millimetres
    DWORD cbPixelFormat;
    DWORD offPixelFormat;
    DWORD bOpenGL;
    SIZEL szlMicrometers;
};

inline constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;  // " EMF"

// Record types.
inline constexpr DWORD EMR_HEADER = 1;
inline constexpr DWORD EMR_POLYLINE = 4;
inline constexpr DWORD EMR_POLYLINETO = 6;
inline constexpr DWORD EMR_SETWINDOWEXTEX = 9;
inline constexpr DWORD EMR_SETWINDOWORGEX = 10;
inline constexpr DWORD EMR_SETVIEWPORTEXTEX = 11;
inline constexpr DWORD EMR_SETVIEWPORTORGEX = 12;
inline constexpr DWORD EMR_EOF = 14;
inline constexpr DWORD EMR_SETPIXELV = 15;
inline constexpr DWORD EMR_SETMAPMODE = 17;
inline constexpr DWORD EMR_SETBKMODE = 18;
inline constexpr DWORD EMR_SETTEXTALIGN = 22;
inline constexpr DWORD EMR_SETTEXTCOLOR = 24;
inline constexpr DWORD EMR_SETBKCOLOR = 25;
inline constexpr DWORD EMR_MOVETOEX = 27;
inline constexpr DWORD EMR_SAVEDC = 33;
inline constexpr DWORD EMR_RESTOREDC = 34;
inline constexpr DWORD EMR_SELECTOBJECT = 37;
inline constexpr DWORD EMR_CREATEPEN = 38;
inline constexpr DWORD EMR_CREATEBRUSHINDIRECT = 39;
inline constexpr DWORD EMR_DELETEOBJECT = 40;
inline constexpr DWORD EMR_RECTANGLE = 43;
inline constexpr DWORD EMR_LINETO = 54;
inline constexpr DWORD EMR_STRETCHDIBITS = 81;
inline constexpr DWORD EMR_EXTCREATEFONTINDIRECTW = 82;
inline constexpr DWORD EMR_EXTTEXTOUTA = 83;
inline constexpr DWORD EMR_EXTTEXTOUTW = 84;
inline constexpr DWORD EMR_POLYLINE16 = 87;
inline constexpr DWORD EMR_POLYLINETO16 = 89;
inline constexpr DWORD EMR_EXTCREATEPEN = 95;

// Mapping modes a metafile may set.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// Makes a metafile from a copy of the bytes; null (ERROR_INVALID_DATA) when they do not start
// with a metafile header (type 1, signature " EMF", sizes within the bytes) or a record does not
// lie within the metafile's size.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
// Copies the header (at most `size` bytes) and answers the bytes copied; with no buffer, answers
// the header's size.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);
// Copies the metafile's bytes; with no buffer, answers their count.
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* data);
// Plays the records into dc so that the picture's frame fills `rect`. The context's attributes
// are as before afterwards. Records of other kinds are passed over; FALSE when a record could not
// be played (too short for its contents, an object it names is missing).
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
