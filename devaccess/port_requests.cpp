/*
 * Queries printers through device control calls: the device id of a parallel port, and SCSI
 * INQUIRY commands for 1394 devices. The 1394 requests all go through ScsiInquiry, which has
 * FillInquiryBlock prepare the command and then passes it to the driver. They differ in the
 * allocation byte and in where the reply lands. The caller keeps the handle between calls and ends
 * with Close1394Device.
 */
#include "devaccess/port_requests.h"

#include <cstring>
#include <memory>
#include <new>

#include "devaccess/spooler_helpers.h"
#include "win/kernel32/device_io.h"
#include "win/kernel32/file.h"

namespace {

// These values go into byte 4 of the INQUIRY command. The transfer length is set separately from
// the buffer size, so a sync request carries 94 while its buffer holds 8 bytes.
constexpr BYTE kSyncAllocation = 94;
constexpr BYTE kQueryAllocation = 95;
constexpr BYTE kPageAllocation = 255;
constexpr BYTE kExtendedAllocation = 241;
constexpr DWORD kStatusLength = 8;
// The reply of the device-id INQUIRY carries the id after this many bytes.
constexpr DWORD kDeviceIdOffset = 98;

bool InquireInto(HANDLE device, BYTE allocation, void* buffer, DWORD length) {
    if (buffer == nullptr || length == 0) return false;
    return ScsiInquiry(device, allocation, buffer, length);
}

// The reply bytes are dropped; only the success of the call is reported.
bool InquireStatus(HANDLE device, BYTE allocation) {
    BYTE status[kStatusLength] = {};
    return ScsiInquiry(device, allocation, status, sizeof status);
}

}  // namespace

bool QueryParallelDeviceId(HANDLE device, unsigned maxLength, std::string& text) {
    // The nothrow form turns a failed allocation into a false result instead of an exception. On
    // either failure the caller's text stays unchanged.
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[maxLength]);
    if (buffer == nullptr) return false;
    DWORD returned = 0;
    if (DeviceIoControl(device, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, buffer.get(), maxLength,
                        &returned, nullptr) != TRUE) {
        return false;
    }
    // Only the bytes the device reports count, and a text that fills them has no NUL.
    const DWORD size = returned < maxLength ? returned : maxLength;
    text.assign(buffer.get(), strnlen(buffer.get(), size));
    return true;
}

void FillInquiryBlock(SCSI_PASS_THROUGH_DIRECT& block, BYTE allocation, void* buffer, DWORD length) {
    // Clearing the block first leaves the fields and command bytes not set below at zero, whatever
    // the caller's block held.
    block = SCSI_PASS_THROUGH_DIRECT{};
    block.Length = sizeof block;
    block.TargetId = 1;
    block.CdbLength = 6;
    block.SenseInfoLength = 0;
    block.DataIn = SCSI_IOCTL_DATA_IN;
    block.DataTransferLength = length;
    block.TimeOutValue = 2;
    // Only the pointer is stored, so the buffer must outlive the request.
    block.DataBuffer = buffer;
    block.Cdb[0] = SCSIOP_INQUIRY;
    block.Cdb[4] = allocation;
}

bool ScsiInquiry(HANDLE device, BYTE allocation, void* buffer, DWORD length) {
    if (device == INVALID_HANDLE_VALUE) return false;
    SCSI_PASS_THROUGH_DIRECT block;
    FillInquiryBlock(block, allocation, buffer, length);
    DWORD returned = 0;
    // The block is both input and output of the call; the reply data goes to the buffer it points
    // to.
    return DeviceIoControl(device, IOCTL_SCSI_PASS_THROUGH_DIRECT, &block, sizeof block, &block,
                           sizeof block, &returned, nullptr) == TRUE;
}

bool Sync1394Port(HANDLE device) { return InquireStatus(device, kSyncAllocation); }

// A failed inquiry, or a size of 98 or less, still returns true, with an empty text. A size of 100
// leaves room for 2 id bytes, and the NUL then goes to index 2.
bool Read1394DeviceId(HANDLE device, char* buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return false;
    const std::unique_ptr<char[]> reply(new (std::nothrow) char[size]());
    if (reply == nullptr) return false;
    std::size_t length = 0;
    if (ScsiInquiry(device, 0, reply.get(), size) && size > kDeviceIdOffset) {
        // The reply is not NUL-terminated when the id fills it; the text with its NUL still fits
        // the caller's buffer, which is as large as the reply.
        length = strnlen(reply.get() + kDeviceIdOffset, size - kDeviceIdOffset);
        std::memcpy(buffer, reply.get() + kDeviceIdOffset, length);
    }
    buffer[length] = '\0';
    return true;
}

// Failure has two forms: null when there is no port name or no path for it, and
// INVALID_HANDLE_VALUE when opening the path fails.
HANDLE Open1394Device(const char* portName, int portType) {
    if (portName == nullptr) return nullptr;
    const std::string path = GetDevicePath(portName, portType);
    if (path.empty()) return nullptr;
    return Open1394Path(path.c_str());
}

HANDLE Open1394Path(const char* devicePath) {
    // OPEN_EXISTING never creates a file for an unknown path, and the share modes let others hold
    // the device open too.
    return CreateFileA(devicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr);
}

bool Query1394Port(HANDLE device) { return InquireStatus(device, kQueryAllocation); }

bool Inquire1394(HANDLE device, void* buffer, DWORD length) {
    return InquireInto(device, kPageAllocation, buffer, length);
}

bool Inquire1394Extended(HANDLE device, void* buffer, DWORD length) {
    return InquireInto(device, kExtendedAllocation, buffer, length);
}

bool Close1394Device(HANDLE device) {
    if (device != INVALID_HANDLE_VALUE) CloseHandle(device);
    return true;
}
