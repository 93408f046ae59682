// Device setup: the interfaces of a device-interface class (the USB printer interfaces), their
// device paths and their registry keys.
#pragma once

#include "win/advapi32/registry.h"
#include "win/guid.h"
#include "win/types.h"

// The device-interface class of USB printers.
inline constexpr GUID GUID_DEVINTERFACE_USBPRINT = {
    0x28D78FAD, 0x5A12, 0x11D1, {0xAE, 0x5B, 0x00, 0x00, 0xF8, 0x03, 0xA8, 0xC2}};

// SetupDiGetClassDevsA
inline constexpr DWORD DIGCF_DEFAULT = 0x00000001;
inline constexpr DWORD DIGCF_PRESENT = 0x00000002;
inline constexpr DWORD DIGCF_ALLCLASSES = 0x00000004;
inline constexpr DWORD DIGCF_PROFILE = 0x00000008;
inline constexpr DWORD DIGCF_DEVICEINTERFACE = 0x00000010;
// SP_DEVICE_INTERFACE_DATA::Flags
inline constexpr DWORD SPINT_ACTIVE = 0x00000001;
inline constexpr DWORD SPINT_DEFAULT = 0x00000002;
inline constexpr DWORD SPINT_REMOVED = 0x00000004;

struct SP_DEVINFO_DATA {
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    ULONG_PTR Reserved;
};
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;

struct SP_DEVICE_INTERFACE_DATA {
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    ULONG_PTR Reserved;
};
using PSP_DEVICE_INTERFACE_DATA = SP_DEVICE_INTERFACE_DATA*;

// cbSize is the size of the fixed part, sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A); the path runs
// on past the end of the record into the caller's buffer.
struct SP_DEVICE_INTERFACE_DETAIL_DATA_A {
    DWORD cbSize;
    CHAR DevicePath[1];
};
using PSP_DEVICE_INTERFACE_DETAIL_DATA_A = SP_DEVICE_INTERFACE_DETAIL_DATA_A*;

// The interfaces of a class (DIGCF_DEVICEINTERFACE; with DIGCF_PRESENT only those of devices
// that are plugged in); INVALID_HANDLE_VALUE on failure.
HDEVINFO SetupDiGetClassDevsA(const GUID* class_guid, PCSTR enumerator, HWND parent, DWORD flags);
// The interface at an index of the set; ERROR_NO_MORE_ITEMS after the last one.
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA device, const GUID* class_guid,
                                 DWORD index, PSP_DEVICE_INTERFACE_DATA interface_data);
// The interface's device path; with no buffer or too small a one, ERROR_INSUFFICIENT_BUFFER and
// the size needed.
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA interface_data,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD size,
                                      LPDWORD required_size, PSP_DEVINFO_DATA device);
// The interface's registry key, for reading; INVALID_HANDLE_VALUE (as a key) on failure.
HKEY SetupDiOpenDeviceInterfaceRegKey(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA interface_data,
                                      DWORD reserved, REGSAM desired);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);
