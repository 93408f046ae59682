// The basic Windows types, handles and constants that the plug-in's code is written in.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using UCHAR = unsigned char;
using CHAR = char;
using WCHAR = char16_t;
using BOOL = int;
using BOOLEAN = BYTE;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = ULONG_PTR;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using HRESULT = LONG;
using LANGID = WORD;
using LCID = DWORD;
using ATOM = WORD;
using COLORREF = DWORD;

using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPWORD = WORD*;
using LPLONG = LONG*;
using PBYTE = BYTE*;
using LPSTR = char*;
using LPCSTR = const char*;
using PSTR = char*;
using PCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPBOOL = BOOL*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr int MAX_PATH = 260;

// Every handle kind is a distinct pointer type, so that passing one kind where another belongs
// does not compile. The pointer value is a table key of the platform layer, never dereferenced.
#define PT_DECLARE_HANDLE(name) \
    struct name##__ {           \
        int unused;             \
    };                          \
    using name = name##__*

using HANDLE = void*;
using LPHANDLE = HANDLE*;
PT_DECLARE_HANDLE(HINSTANCE);
using HMODULE = HINSTANCE;
PT_DECLARE_HANDLE(HKEY);
PT_DECLARE_HANDLE(HWND);
PT_DECLARE_HANDLE(HDC);
PT_DECLARE_HANDLE(HBITMAP);
PT_DECLARE_HANDLE(HBRUSH);
PT_DECLARE_HANDLE(HPEN);
PT_DECLARE_HANDLE(HFONT);
PT_DECLARE_HANDLE(HICON);
PT_DECLARE_HANDLE(HRGN);
PT_DECLARE_HANDLE(HMENU);
PT_DECLARE_HANDLE(HRSRC);
PT_DECLARE_HANDLE(HENHMETAFILE);
PT_DECLARE_HANDLE(HIMAGELIST);
PT_DECLARE_HANDLE(HPROPSHEETPAGE);
using HGDIOBJ = void*;
using HCURSOR = HICON;
using HGLOBAL = HANDLE;
using HDEVINFO = void*;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// An entry looked up by name; cast to its real type before calling.
using FARPROC = void (*)();

#define MAKEWORD(lo, hi) \
    static_cast<WORD>((static_cast<BYTE>(lo)) | (static_cast<WORD>(static_cast<BYTE>(hi)) << 8))
#define MAKELONG(lo, hi) \
    static_cast<LONG>((static_cast<WORD>(lo)) | (static_cast<DWORD>(static_cast<WORD>(hi)) << 16))
#define LOWORD(l) static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff)
#define HIWORD(l) static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff)
#define LOBYTE(w) static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff)
#define HIBYTE(w) static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff)
#define RGB(r, g, b)                                                           \
    static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                          (static_cast<DWORD>(static_cast<BYTE>(b)) << 16))
#define GetRValue(c) LOBYTE(c)
#define GetGValue(c) LOBYTE(static_cast<WORD>(c) >> 8)
#define GetBValue(c) LOBYTE((c) >> 16)
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

#define WINAPI
#define CALLBACK
#define APIENTRY

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

// Accepted where Windows takes it; the platform gives every object the default security.
struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// The kinds of registry values, in which the machine's registry keeps its values too.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_DWORD = 4;
