// Globally unique identifiers (device-interface classes, COM classes and interfaces).
#pragma once

#include <cstring>

#include "win/types.h"

// Holds a 16-byte identifier and compares two by their raw bytes, which works because the fields
// lie at offsets 0, 4, 6 and 8 without padding.
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using LPGUID = GUID*;
using LPCGUID = const GUID*;
using REFGUID = const GUID&;
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
