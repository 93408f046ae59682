// The device I/O requests of the ports and id sources: the IEEE 1284 device-id query of parallel
// and USB devices, and the SCSI pass-through INQUIRY requests that frame IEEE 1394 traffic.
#pragma once

#include <string>

#include "win/types.h"

// The device id through IOCTL_PAR_QUERY_DEVICE_ID: at most `maxLength` bytes, up to the first NUL
// among the bytes returned. False when the request or the buffer fails.
bool QueryParallelDeviceId(HANDLE device, unsigned maxLength, std::string& text);

struct SCSI_PASS_THROUGH_DIRECT;

// The pass-through block of an INQUIRY (allocation byte `allocation`) reading `length` bytes
// into `buffer`.
void FillInquiryBlock(SCSI_PASS_THROUGH_DIRECT& block, BYTE allocation, void* buffer, DWORD length);
// Sends that INQUIRY; false for INVALID_HANDLE_VALUE without a request.
bool ScsiInquiry(HANDLE device, BYTE allocation, void* buffer, DWORD length);
// The INQUIRY that brackets every IEEE 1394 transfer.
bool Sync1394Port(HANDLE device);
// The device id of an IEEE 1394 printer: the INQUIRY reply from byte 98 on, as NUL-terminated
// text in `buffer` (empty when the reply is no longer than that). False for no buffer or size.
bool Read1394DeviceId(HANDLE device, char* buffer, DWORD size);

// Opens an IEEE 1394 device path for reading and writing, shared, without buffering.
HANDLE Open1394Path(const char* devicePath);

// The further IEEE 1394 requests the device library offers.
// A handle on the port's device path, opened as the 1394 port opens it; null without a port name
// or path.
HANDLE Open1394Device(const char* portName, int portType);
// INQUIRY with allocation byte 95 into 8 bytes.
bool Query1394Port(HANDLE device);
// INQUIRY with allocation byte 255, or 241, into the caller's buffer; false for none.
bool Inquire1394(HANDLE device, void* buffer, DWORD length);
bool Inquire1394Extended(HANDLE device, void* buffer, DWORD length);
// Closes a device handle unless it is INVALID_HANDLE_VALUE; true.
bool Close1394Device(HANDLE device);
