// The Bluetooth device-id library's interface, as its maker ships it (tvbtapi.dll).
#pragma once

#include "win/types.h"

// The most a device id fills, its terminating NUL included.
inline constexpr DWORD BT_WDCOM_DEVICE_ID_MAX = 1024;

// Writes the device id of the printer behind the Bluetooth port `port_name` into `buffer` as a
// NUL-terminated text of at most BT_WDCOM_DEVICE_ID_MAX bytes; non-zero on success, 0 when the
// printer cannot be reached.
using BtWdcomGetDeviceIdProc = BOOL (*)(const char* port_name, char* buffer);
inline constexpr char BT_WDCOM_GET_DEVICE_ID_NAME[] = "BtWdcomGetDeviceId";
inline constexpr char BT_WDCOM_LIBRARY_NAME[] = "tvbtapi.dll";
