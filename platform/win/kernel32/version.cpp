// Version and language from the machine's system settings.
#include "win/kernel32/version.h"

#include <cstring>

#include "machine/machine.h"
#include "machine/system.h"
#include "win/error.h"

namespace {
// Reports the Windows version and the user's languages from the current machine's settings, read
// anew on each call.
machine::System& system_settings() { return machine::current().part<machine::System>(); }
}  // namespace

DWORD GetVersion() {
    const auto v = system_settings().version();
    // The high bit marks a system that isn't NT. NT 5.1 with build 2600 (0x0A28) gives 0x0A280105:
    // build, minor, major.
    const DWORD high = v.nt ? (v.build & 0x7FFF) : (0x8000 | (v.build & 0x7FFF));
    return high << 16 | (v.minor & 0xFF) << 8 | (v.major & 0xFF);
}

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
    // The size must match exactly, so a larger structure is refused too, and nothing is written on
    // failure.
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const auto v = system_settings().version();
    info->dwMajorVersion = v.major;
    info->dwMinorVersion = v.minor;
    info->dwBuildNumber = v.build;
    info->dwPlatformId = v.nt ? VER_PLATFORM_WIN32_NT : VER_PLATFORM_WIN32_WINDOWS;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}

LANGID GetUserDefaultLangID() { return system_settings().user_language(); }

LANGID GetUserDefaultUILanguage() { return system_settings().ui_language(); }
