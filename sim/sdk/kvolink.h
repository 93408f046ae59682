// The management-protocol library's interface, as its maker ships it: the entry table that
// KVOInitRtlProcs fills, the open request, the status codes and the value types. The library
// (kvolink12.dll) and every program that loads it include this one header.
#pragma once

#include "win/types.h"

// Status of every call: 0 is success, anything else a failure the caller passes on unchanged.
using KvoStatus = DWORD;

inline constexpr KvoStatus KVO_S_OK = 0x00000000;
// The connection to the printer is lost; the caller closes its channel and session and opens
// them again for its next request.
inline constexpr KvoStatus KVO_E_CONNECTION = 0x80000000;
// No printer answers at the target the session was asked for.
inline constexpr KvoStatus KVO_E_NOTARGET = 0x80000001;
// The library, or the entry point a request needs, is not loaded.
inline constexpr KvoStatus KVO_E_NOENTRY = 0x80000007;
// The printer has no object of that identifier.
inline constexpr KvoStatus KVO_E_NOOBJECT = 0xC0000002;
// The object can be read but not written.
inline constexpr KvoStatus KVO_E_READONLY = 0xC0000003;
// The object's value type cannot be read or written as asked.
inline constexpr KvoStatus KVO_E_TYPE = 0xC0000004;
// The library could not start (its entry table was not filled).
inline constexpr KvoStatus KVO_E_INIT = 0xF0000001;
// A session or channel handle that is not open.
inline constexpr KvoStatus KVO_E_HANDLE = 0xF0000002;
// A null identifier, a null output or a size that does not fit.
inline constexpr KvoStatus KVO_E_INVALIDARG = 0xF0000004;

// Value types of management objects. Integer values travel as 4 bytes in host order; a text
// (octet string) value carries a 16-bit prefix, high byte first, before its bytes.
enum KvoValueType : BYTE {
    KvoTypeEnum = 1,       // an integer chosen from a list
    KvoTypeSignedInt = 2,  // a signed integer
    KvoTypeString = 4,     // an octet string
    KvoTypeByte = 5,       // one raw byte
    KvoTypeBinary = 8,     // a bit field
};

// Session and channel handles: non-zero while open.
using KvoHandle = DWORD;

// What KvoOpen is asked to reach.
inline constexpr DWORD KVO_TARGET_PORT_NAME = 3;     // a local port name ("USB001", "LPT1:")
inline constexpr DWORD KVO_TARGET_HOST_ADDRESS = 4;  // a network host name or address

struct KvoOpenRequest {
    BYTE size;           // sizeof(KvoOpenRequest)
    DWORD reserved;      // 0
    BYTE flag;           // always 0
    DWORD mode;          // KVO_TARGET_PORT_NAME or KVO_TARGET_HOST_ADDRESS
    const char* target;  // NUL-terminated
};

using KvoOpenProc = KvoStatus (*)(KvoOpenRequest* request, KvoHandle* session);
using KvoCloseProc = KvoStatus (*)(KvoHandle session);
using KvoOpenChannelProc = KvoStatus (*)(KvoHandle session, DWORD reserved1, DWORD reserved2,
                                         DWORD reserved3, DWORD reserved4, KvoHandle* channel);
using KvoCloseChannelProc = KvoStatus (*)(KvoHandle session, KvoHandle channel);
// Copies at most `buffer_size` bytes of the value and reports its type and its full length,
// also when the buffer was too small for it.
using KvoGetObjectProc = KvoStatus (*)(KvoHandle session, KvoHandle channel, const BYTE* oid,
                                       DWORD oid_length, BYTE* buffer, DWORD buffer_size,
                                       BYTE* value_type, DWORD* value_length);
using KvoSetObjectProc = KvoStatus (*)(KvoHandle session, KvoHandle channel, const BYTE* oid,
                                       DWORD oid_length, const BYTE* value, BYTE value_type,
                                       DWORD value_length, BYTE* scratch, DWORD scratch_size,
                                       DWORD* length);
// Writes the IEEE 1284 device id text (NUL-terminated when it fits) and its length.
using KvoGetDeviceIdProc = KvoStatus (*)(KvoHandle session, char* buffer, DWORD buffer_size,
                                         DWORD* length, DWORD reserved);
// Entries of the table that no caller uses.
using KvoReservedProc = KvoStatus (*)();

// The library's entry table, in slot order.
struct KvoRtlProcs {
    KvoOpenProc KvoOpen;                  // 0
    KvoCloseProc KvoClose;                // 1
    KvoReservedProc Reserved2;            // 2
    KvoOpenChannelProc KvoOpenChannel;    // 3
    KvoCloseChannelProc KvoCloseChannel;  // 4
    KvoReservedProc Reserved5;            // 5
    KvoGetObjectProc KvoGetObject;        // 6
    KvoReservedProc Reserved7;            // 7
    KvoReservedProc Reserved8;            // 8
    KvoSetObjectProc KvoSetObject;        // 9
    KvoReservedProc Reserved10;           // 10
    KvoReservedProc Reserved11;           // 11
    KvoReservedProc Reserved12;           // 12
    KvoReservedProc Reserved13;           // 13
    KvoReservedProc Reserved14;           // 14
    KvoGetDeviceIdProc KvoGetDeviceId;    // 15
    KvoReservedProc Reserved16;           // 16
};

// The library's start entry: fills `procs` (of `procs_size` = sizeof(KvoRtlProcs) bytes) and
// answers 0; any other answer means the library cannot be used. `reserved` is 0.
using KvoInitRtlProcsProc = KvoStatus (*)(KvoRtlProcs* procs, DWORD procs_size, DWORD reserved);
// The entry's exported name, as GetProcAddress is asked for it.
inline constexpr char KVO_INIT_RTL_PROCS_NAME[] = "_KVOInitRtlProcs@12";
// The library's default file name.
inline constexpr char KVO_LIBRARY_NAME[] = "kvolink12.dll";
