// Free functions over the print spooler, the registry and the device-setup services: port type
// names, the idle test, raw print jobs, printer, port and monitor lookups, the host address of a
// network port, the device path of a USB printer, text conversions and hexadecimal digits.
#pragma once

#include "win/types.h"

// 0-9 for '0'-'9', 10-15 for 'A'-'F' and 'a'-'f', 0 for anything else.
int HexDigitValue(char c);
// '0'-'9' for 0-9, 'A'-'F' for 10-15, NUL for anything else.
char HexDigitChar(int value);
// The value of the first `length` hexadecimal digits of `text` (-1: the whole text); a non-hex
// character counts as 0, the value keeps the last eight digits. Stops at the text's NUL whatever
// `length` says.
DWORD ParseHex(const char* text, int length);
