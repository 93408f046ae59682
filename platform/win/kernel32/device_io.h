// Control requests to devices: the IEEE 1284 device id of a parallel or USB printer, and SCSI
// pass-through (the INQUIRY of IEEE 1394 printers).
#pragma once

#include "win/kernel32/file.h"
#include "win/types.h"

inline constexpr DWORD IOCTL_PAR_QUERY_DEVICE_ID = 0x0016000C;
inline constexpr DWORD IOCTL_SCSI_PASS_THROUGH_DIRECT = 0x0004D014;

inline constexpr UCHAR SCSI_IOCTL_DATA_OUT = 0;
inline constexpr UCHAR SCSI_IOCTL_DATA_IN = 1;
inline constexpr UCHAR SCSIOP_INQUIRY = 0x12;

// A SCSI command block with the caller's data buffer; serves as input and output of
// IOCTL_SCSI_PASS_THROUGH_DIRECT (the device sets ScsiStatus and DataTransferLength).
struct SCSI_PASS_THROUGH_DIRECT {
    USHORT Length;
    UCHAR ScsiStatus;
    UCHAR PathId;
    UCHAR TargetId;
    UCHAR Lun;
    UCHAR CdbLength;
    UCHAR SenseInfoLength;
    UCHAR DataIn;
    ULONG DataTransferLength;
    ULONG TimeOutValue;
    PVOID DataBuffer;
    ULONG SenseInfoOffset;
    UCHAR Cdb[16];
};

// Synchronous only: `overlapped` must be null. A handle that is no device answers
// ERROR_INVALID_FUNCTION.
BOOL DeviceIoControl(HANDLE device, DWORD io_control_code, LPVOID in_buffer, DWORD in_size,
                     LPVOID out_buffer, DWORD out_size, LPDWORD bytes_returned,
                     LPOVERLAPPED overlapped);
