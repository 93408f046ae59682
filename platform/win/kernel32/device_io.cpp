// DeviceIoControl on printer devices: the IEEE 1284 device id and SCSI INQUIRY.
#include "win/kernel32/device_io.h"

#include <algorithm>
#include <cstring>

#include "win/error.h"
#include "win/kernel32/printer_device.h"
#include "win/served_call.h"

namespace {

using win::PrinterDevice;

// The device id's bytes as the printer ends them: with its NUL when it has one.
machine::Bytes terminated(const PrinterDevice::DeviceIdAnswer& id) {
    machine::Bytes bytes = id.text;
    if (id.nul && !bytes.empty()) bytes.push_back(0);
    return bytes;
}

// Copies as much of `answer` as fits into a room of `size` bytes; the rest of a room is left
// zero-filled, or filled with junk when the printer's text has no NUL, so that a reader that
// runs past what was answered finds no end.
DWORD answer_into(const machine::Bytes& answer, bool nul, BYTE* room, std::size_t size) {
    const std::size_t count = std::min(answer.size(), size);
    std::copy_n(answer.begin(), count, room);
    std::fill(room + count, room + size, nul ? BYTE{0} : BYTE{'#'});
    return static_cast<DWORD>(count);
}

BOOL query_device_id(win::ServedCall& call, const PrinterDevice& device, LPVOID out,
                     DWORD out_size, LPDWORD returned) {
    if (out == nullptr || out_size == 0) return call.fail(ERROR_INSUFFICIENT_BUFFER);
    auto id = device.device_id();
    if (!id) return call.fail(ERROR_NOT_READY);
    const machine::Bytes answer = terminated(*id);
    auto* room = static_cast<BYTE*>(out);
    *returned = answer_into(answer, id->nul, room, out_size);
    call.set_data(machine::Bytes(room, room + *returned));
    return call.succeed();
}

// The standard INQUIRY data before the vendor's part: a printer device, the vendor and product.
constexpr std::size_t kInquiryHeader = 98;
constexpr BYTE kAllocationShortInquiry = 94;
constexpr std::size_t kShortInquiryLength = 8;

machine::Bytes inquiry_header() {
    machine::Bytes header(kInquiryHeader, 0);
    header[0] = 0x02;  // peripheral device type: printer
    header[2] = 0x05;  // version
    header[3] = 0x02;  // response data format
    header[4] = static_cast<BYTE>(kInquiryHeader - 5);
    const char vendor_product[] = "SIMULATEPRINTER 1394    0001";
    std::memcpy(header.data() + 8, vendor_product, sizeof vendor_product - 1);
    return header;
}

// INQUIRY: allocation 94 answers the 8 bytes that start the standard data; any other asks for
// the whole answer, the device id following the standard data from byte 98 on.
BOOL scsi_pass_through(win::ServedCall& call, const PrinterDevice& device, LPVOID in,
                       DWORD in_size, LPVOID out, DWORD out_size, LPDWORD returned) {
    SCSI_PASS_THROUGH_DIRECT block;
    if (in == nullptr || in_size < sizeof block || out == nullptr || out_size < sizeof block)
        return call.fail(ERROR_INVALID_PARAMETER);
    std::memcpy(&block, in, sizeof block);
    if (block.Length != sizeof block || block.CdbLength != 6)
        return call.fail(ERROR_INVALID_PARAMETER);
    call.set_detail("SCSI command " + std::to_string(block.Cdb[0]) + " allocation " +
                    std::to_string(block.Cdb[4]));
    constexpr UCHAR kCheckCondition = 2;
    if (block.Cdb[0] != SCSIOP_INQUIRY || block.DataIn != SCSI_IOCTL_DATA_IN ||
        (block.DataBuffer == nullptr && block.DataTransferLength > 0)) {
        block.ScsiStatus = kCheckCondition;
        block.DataTransferLength = 0;
    } else {
        auto id = device.device_id();
        if (!id) return call.fail(ERROR_NOT_READY);
        machine::Bytes answer = inquiry_header();
        std::size_t length = block.DataTransferLength;
        if (block.Cdb[4] == kAllocationShortInquiry) {
            answer.resize(kShortInquiryLength);
            length = std::min(length, kShortInquiryLength);
        } else {
            const machine::Bytes text = terminated(*id);
            answer.insert(answer.end(), text.begin(), text.end());
        }
        auto* room = static_cast<BYTE*>(block.DataBuffer);
        block.ScsiStatus = 0;
        block.DataTransferLength = answer_into(answer, id->nul, room, length);
        call.set_data(machine::Bytes(room, room + block.DataTransferLength));
    }
    std::memcpy(out, &block, sizeof block);
    *returned = sizeof block;
    return call.succeed();
}

}  // namespace

BOOL DeviceIoControl(HANDLE device, DWORD io_control_code, LPVOID in_buffer, DWORD in_size,
                     LPVOID out_buffer, DWORD out_size, LPDWORD bytes_returned,
                     LPOVERLAPPED overlapped) {
    auto printer = win::find_handle_as<PrinterDevice>(device);
    win::ServedCall call("DeviceIoControl",
                         printer ? printer->names() : std::vector<std::string>{});
    call.set_detail("code " + std::to_string(io_control_code));
    if (bytes_returned != nullptr) *bytes_returned = 0;
    if (!printer)
        return call.fail(win::find_handle(device) ? ERROR_INVALID_FUNCTION : ERROR_INVALID_HANDLE);
    if (overlapped != nullptr || bytes_returned == nullptr)
        return call.fail(ERROR_INVALID_PARAMETER);
    if (auto error = call.fault()) return call.fail(*error);
    switch (io_control_code) {
        case IOCTL_PAR_QUERY_DEVICE_ID:
            return query_device_id(call, *printer, out_buffer, out_size, bytes_returned);
        case IOCTL_SCSI_PASS_THROUGH_DIRECT:
            return scsi_pass_through(call, *printer, in_buffer, in_size, out_buffer, out_size,
                                     bytes_returned);
        default:
            return call.fail(ERROR_INVALID_FUNCTION);
    }
}
