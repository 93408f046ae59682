// The spooler, registry and device-setup helpers of the device library.
#include "devaccess/spooler_helpers.h"

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return 0;
}

char HexDigitChar(int value) {
    if (value >= 0 && value <= 9) {
        return static_cast<char>('0' + value);
    }
    if (value >= 10 && value <= 15) {
        return static_cast<char>('A' + value - 10);
    }
    return '\0';
}

DWORD ParseHex(const char* text, int length) {
    DWORD value = 0;
    if (text == nullptr) {
        return value;
    }
    for (int i = 0; (length < 0 || i < length) && text[i] != '\0'; ++i) {
        value = (value << 4) | static_cast<DWORD>(HexDigitValue(text[i]));
    }
    return value;
}
