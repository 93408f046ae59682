// How the values that the management-protocol library answers read as integers and texts.
#pragma once

#include <string>

#include "kvolink.h"
#include "win/types.h"

// How a value that the library answered reads as an integer: types 1, 2 and 8 are 4 bytes in
// host order; a network printer's short octet string (type 4, at most 4 bytes) is read most
// significant byte first and reported as type 8. Anything else is KVO_E_TYPE and writes nothing.
// `buffer` holds the `bufferSize` bytes the library filled; `length` is the length it reported.
KvoStatus KvoDecodeInt(const BYTE* buffer, DWORD bufferSize, BYTE type, DWORD length,
                       bool network, int* value, BYTE* valueType);
// How an octet-string value reads as a text: at most the bytes the buffer holds of the reported
// length; a 16-bit prefix in front (a first byte below 0x20 or from 0x80 on) is taken off and
// handed to `prefix` (may be null). Embedded NULs stay.
void KvoDecodeString(const BYTE* buffer, DWORD bufferSize, DWORD length, std::string* out,
                     WORD* prefix);
