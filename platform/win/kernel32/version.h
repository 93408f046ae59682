// The Windows version and the user's language, as the machine describes them.
#pragma once

#include "win/types.h"

inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;  // Windows 95, 98 and Me
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
using LPOSVERSIONINFOA = OSVERSIONINFOA*;

// Major version in the low byte, minor in the next; the build in the high word, whose top bit
// is set on Windows 95, 98 and Me.
DWORD GetVersion();
// dwOSVersionInfoSize must be sizeof(OSVERSIONINFOA) (else ERROR_INSUFFICIENT_BUFFER).
BOOL GetVersionExA(LPOSVERSIONINFOA info);

#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3ff)
#define SUBLANGID(lgid) (static_cast<WORD>(lgid) >> 10)
#define MAKELANGID(p, s) static_cast<WORD>((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))

LANGID GetUserDefaultLangID();
LANGID GetUserDefaultUILanguage();
