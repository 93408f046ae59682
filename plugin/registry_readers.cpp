// Registry reads of the page: the 64-bit view first, then the default one.
#include "plugin/registry_readers.h"

#include "win/advapi32/registry.h"
#include "win/error.h"
#include "win/kernel32/text.h"

namespace {

constexpr DWORD kValueBuffer = 260;

HKEY open_key(const char* keyName) {
    HKEY key = nullptr;
    // A 32-bit process is otherwise redirected to the 32-bit view of HKLM\SOFTWARE, so the 64-bit
    // view is asked for explicitly. The second open takes the process's own view. The caller
    // closes the key it gets.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ | KEY_WOW64_64KEY, &key) ==
        ERROR_SUCCESS)
        return key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, &key) == ERROR_SUCCESS)
        return key;
    return nullptr;
}

// The value's text, or false when it cannot be read.
bool read_text(HKEY key, const char* valueName, char (&buffer)[kValueBuffer]) {
    DWORD size = kValueBuffer;
    DWORD type = 0;
    buffer[0] = '\0';
    if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(buffer),
                         &size) != ERROR_SUCCESS) {
        // A failed query, for instance of a value longer than the buffer, may leave undefined
        // bytes behind, so the text is emptied again.
        buffer[0] = '\0';
        return false;
    }
    // A value that fills all 260 bytes may come without a terminator; this bounds the text at 259
    // characters.
    buffer[kValueBuffer - 1] = '\0';
    return true;
}

}  // namespace

bool IsUsageServiceInstalled(const char* productKey) {
    HKEY key = open_key(productKey);
    if (key == nullptr) return false;
    char value[kValueBuffer];
    // The result can be ignored, because a failed read leaves an empty string for the parse below.
    read_text(key, "USTInstall", value);
    RegCloseKey(key);
    return win::parse_decimal(value) == 1;
}

void ReadRegistryString(const char* keyName, const char* valueName, CString& out) {
    HKEY key = open_key(keyName);
    if (key == nullptr) return;
    char value[kValueBuffer];
    if (read_text(key, valueName, value)) out += value;
    RegCloseKey(key);
}

void GetSuitePath(const char* valueName, CString& out, const char* suffix) {
    HKEY key = open_key("SOFTWARE\\Torvane\\Pictavo");
    if (key == nullptr) return;
    char value[kValueBuffer];
    if (read_text(key, valueName, value)) out += value;
    // The suffix is added once the key is open, even when the value did not read.
    out += suffix;
    RegCloseKey(key);
}
