/*
 * Carries command bytes to a printer and reads its device id over one of three routes: a device
 * handle, an IEEE 1394 handle or raw spooler jobs. CreateDevicePort picks the route, using the
 * spooler when the port has no device path. Open must succeed before Write or Read, while
 * ReadDeviceId needs no open port. Writes are refused when other jobs are in the queue, so that a
 * command does not cut into someone's print. Each port keeps its handle until Close, which the
 * destructor also calls.
 */
#include "devaccess/device_port.h"

#include <memory>
#include <new>

#include "devaccess/device.h"
#include "devaccess/device_id_source.h"
#include "devaccess/device_port_classes.h"
#include "devaccess/port_requests.h"
#include "devaccess/spooler_helpers.h"
#include "win/kernel32/file.h"
#include "win/kernel32/time.h"
#include "win/winspool/spooler.h"

namespace {

// A direct port reopened this soon after its last close gives the device a moment first.
constexpr DWORD kReopenWindowMs = 200;
constexpr DWORD kReopenPauseMs = 100;
// A Bluetooth link on the system's stack needs a moment after each close.
constexpr DWORD kBluetoothClosePauseMs = 100;

bool WriteAll(HANDLE device, const void* bytes, DWORD length) {
    DWORD written = 0;
    // A short write counts as a failure even when WriteFile reports success, because part of a
    // command is no use to the printer.
    return WriteFile(device, bytes, length, &written, nullptr) == TRUE && written == length;
}

// `length` is the buffer's capacity on the way in and the number of bytes read on the way out; it
// is overwritten on failure too.
bool ReadSome(HANDLE device, void* buffer, DWORD* length) {
    DWORD read = 0;
    const bool ok = ReadFile(device, buffer, *length, &read, nullptr) == TRUE;
    *length = read;
    return ok;
}

// Runs `read` on a port that is open for it, and leaves the port as it found it.
template <class Port, class Read>
bool WithPortOpen(Port& port, bool wasClosed, Read read) {
    // Open keeps a handle that is already there, so this is also right for an open port.
    if (!port.Open()) return false;
    const bool result = read();
    // A port that a caller was already using stays open, so reading the id in the middle of a
    // command does not take its handle away.
    if (wasClosed) port.Close();
    return result;
}

}  // namespace

CDevicePortDirect::CDevicePortDirect(const char* printerName, const char* devicePath, int portType)
    : printerName_(printerName), devicePath_(devicePath), portType_(portType) {}

CDevicePortDirect::~CDevicePortDirect() { Close(); }

// The unsigned subtraction survives the tick counter's wrap: a close at 0xFFFFFFF0 and an open at
// 0x10 are 32 ms apart, which is under 200 and brings the pause. closedBefore_ keeps the first
// open from being measured against a close that did not happen.
bool CDevicePortDirect::Open() {
    // The pause comes first, also when the port is still open.
    if (closedBefore_ && GetTickCount() - lastCloseTick_ < kReopenWindowMs) Sleep(kReopenPauseMs);
    // The device is opened with share mode 0, so a second CreateFileA beside our own handle would
    // fail; an open port keeps the handle it has.
    if (device_ == INVALID_HANDLE_VALUE) {
        device_ = CreateFileA(devicePath_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    }
    return device_ != INVALID_HANDLE_VALUE;
}

bool CDevicePortDirect::Close() {
    if (device_ != INVALID_HANDLE_VALUE && CloseHandle(device_)) {
        device_ = INVALID_HANDLE_VALUE;
        // The pause comes before the tick is taken, so the reopen window is counted from the end
        // of the pause.
        if (portType_ == PORT_TYPE_BLUETOOTH_MS) Sleep(kBluetoothClosePauseMs);
        closedBefore_ = true;
        lastCloseTick_ = GetTickCount();
    }
    return true;
}

bool CDevicePortDirect::Write(const void* bytes, DWORD length) {
    if (bytes == nullptr || device_ == INVALID_HANDLE_VALUE) return false;
    // The queue is asked again before each write, so a job that arrives between two writes makes
    // the second one fail.
    if (!IsPrinterIdleByName(printerName_.c_str())) return false;
    return WriteAll(device_, bytes, length);
}

bool CDevicePortDirect::Read(void* buffer, DWORD* length) {
    if (buffer == nullptr || length == nullptr || device_ == INVALID_HANDLE_VALUE) return false;
    if (!IsPrinterIdleByName(printerName_.c_str())) return false;
    return ReadSome(device_, buffer, length);
}

// The closed state is passed as an argument and so is taken before WithPortOpen opens the port;
// the lambda then sees the new handle. `text` changes only on success, and an empty id is a
// failure.
bool CDevicePortDirect::ReadDeviceId(std::string& text, unsigned maxLength) {
    // The device id is read whatever the queue holds.
    return WithPortOpen(*this, device_ == INVALID_HANDLE_VALUE, [&] {
        std::string id;
        if (!QueryParallelDeviceId(device_, maxLength, id) || id.empty()) return false;
        text = std::move(id);
        return true;
    });
}

CDevicePort1394::CDevicePort1394(const char* printerName, const char* devicePath)
    : printerName_(printerName), devicePath_(devicePath) {}

CDevicePort1394::~CDevicePort1394() { Close(); }

// Unlike the direct port, this one has no pause between a close and the next open.
bool CDevicePort1394::Open() {
    if (device_ == INVALID_HANDLE_VALUE) device_ = Open1394Path(devicePath_.c_str());
    return device_ != INVALID_HANDLE_VALUE;
}

bool CDevicePort1394::Close() {
    if (device_ != INVALID_HANDLE_VALUE && CloseHandle(device_)) device_ = INVALID_HANDLE_VALUE;
    return true;
}

bool CDevicePort1394::Read(void* buffer, DWORD* length) {
    Sync1394Port(device_);
    bool result = false;
    if (buffer != nullptr && length != nullptr && device_ != INVALID_HANDLE_VALUE &&
        IsPrinterIdleByName(printerName_.c_str())) {
        result = ReadSome(device_, buffer, length);
    }
    Sync1394Port(device_);
    return result;
}

bool CDevicePort1394::Write(const void* bytes, DWORD length) {
    if (bytes == nullptr || device_ == INVALID_HANDLE_VALUE) return false;
    if (!IsPrinterIdleByName(printerName_.c_str())) return false;
    Sync1394Port(device_);
    // The write sits between two syncs of the port, and its result is kept so that the second sync
    // also follows a failed write.
    const bool result = WriteAll(device_, bytes, length);
    Sync1394Port(device_);
    return result;
}

bool CDevicePort1394::ReadDeviceId(std::string& text, unsigned maxLength) {
    return WithPortOpen(*this, device_ == INVALID_HANDLE_VALUE, [&] {
        const std::unique_ptr<char[]> buffer(new (std::nothrow) char[maxLength]);
        if (buffer == nullptr || !Read1394DeviceId(device_, buffer.get(), maxLength)) return false;
        // An empty id counts as a failure and leaves `text` as it was.
        if (buffer[0] == '\0') return false;
        text = buffer.get();
        return true;
    });
}

// Takes ownership of `source`. It may be null for a port type without one; writing still works
// then, and only ReadDeviceId fails.
CDevicePortSpooler::CDevicePortSpooler(const char* printerName, ADeviceIdSrc* source)
    : printerName_(printerName), source_(source) {}

CDevicePortSpooler::~CDevicePortSpooler() {
    Close();
    DestroyDeviceIdSrc(source_);
}

bool CDevicePortSpooler::Open() {
    if (printer_ == nullptr) {
        HANDLE printer = nullptr;
        if (OpenPrinterA(printerName_.c_str(), &printer, nullptr)) {
            printer_ = printer;
            // Each opening starts a new command, so its first write has to pass the idle check
            // again.
            wroteSinceOpen_ = false;
        }
    }
    return printer_ != nullptr;
}

bool CDevicePortSpooler::Close() {
    if (printer_ != nullptr) {
        ClosePrinter(printer_);
        printer_ = nullptr;
    }
    return true;
}

bool CDevicePortSpooler::Write(const void* bytes, DWORD length) {
    if (bytes == nullptr || printer_ == nullptr) return false;
    // A job that was waiting before the command started makes it fail; the command's own
    // earlier jobs do not.
    if (!wroteSinceOpen_ && !IsPrinterIdle(printer_)) return false;
    if (!SendRawJob(printer_, bytes, length, nullptr)) return false;
    // Set only after a job went through; if the first one fails, the next write checks the queue
    // again.
    wroteSinceOpen_ = true;
    return true;
}

// Raw jobs go one way only, so nothing can be read back on this route.
bool CDevicePortSpooler::Read(void*, DWORD*) { return false; }

bool CDevicePortSpooler::ReadDeviceId(std::string& text, unsigned maxLength) {
    if (source_ == nullptr) return false;
    // The port is looked up by printer name at each read and the spooler handle is not used, so
    // this works on a closed port. The kind of source, however, was fixed when the port was
    // created.
    const std::string port = GetPrinterPort(printerName_.c_str());
    std::string id = source_->GetDeviceId(port.c_str(), maxLength);
    if (id.empty()) return false;
    text = std::move(id);
    return true;
}

ADevicePort* CreateDevicePort(const char* printerName, int portType) {
    const std::string port = GetPrinterPort(printerName);
    if (port.empty()) return nullptr;
    const std::string path = GetDevicePath(port.c_str(), portType);
    // A 1394 port gets its own class only if it has a device path; without one it goes by the
    // spooler like the rest, with the 1394 source for its id.
    if (!path.empty() && portType == PORT_TYPE_1394) {
        return new (std::nothrow) CDevicePort1394(printerName, path.c_str());
    }
    if (!path.empty()) return new (std::nothrow) CDevicePortDirect(printerName, path.c_str(), portType);
    // A null source from CreateDeviceIdSrc is passed on, so an unknown port type still gets a port
    // that can write.
    return new (std::nothrow) CDevicePortSpooler(printerName, CreateDeviceIdSrc(portType));
}

void DestroyDevicePort(ADevicePort* port) { delete port; }
