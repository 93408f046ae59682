// The registry, read only: open a key, read its text and number values, close it.
#pragma once

#include "win/types.h"

using REGSAM = DWORD;
using PHKEY = HKEY*;

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000001))))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(0x80000002))))

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Answers ERROR_SUCCESS or the error: ERROR_FILE_NOT_FOUND for a key the machine does not have,
// ERROR_ACCESS_DENIED for any right to change the registry. KEY_WOW64_64KEY opens the 64-bit
// view and KEY_WOW64_32KEY the 32-bit one; without them a key is opened in the view of the
// plug-in's process (the 32-bit view when the machine runs it on 64-bit Windows), and a key
// opened below an open key stays in that key's view.
LONG RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD options, REGSAM desired, PHKEY result);
// A null or empty name reads the key's default value. With no data buffer the size is answered;
// a buffer that is too small gives ERROR_MORE_DATA and the size needed. A text's size counts
// its NUL.
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size);
LONG RegCloseKey(HKEY key);
