/*
 * Reads a printer's device id by a way that fits its port type, behind one interface that answers
 * with an empty string on failure. CreateDeviceIdSrc picks the source, the caller asks it for the
 * id by port name, and DestroyDeviceIdSrc ends it. Sources open what they need for each read and
 * release it before returning, except the WIDCOMM one, which holds its library in a member between
 * reads.
 */
#include "devaccess/device_id_source.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "devaccess/device.h"
#include "devaccess/port_requests.h"
#include "devaccess/spooler_helpers.h"
#include "tvbtapi.h"
#include "win/kernel32/file.h"

namespace {

// The device id of the parallel or USB device at a port's device path of `pathType`.
std::string ReadParallelDeviceId(const char* portName, int pathType, unsigned maxLength) {
    const std::string path = GetDevicePath(portName, pathType);
    if (path.empty()) return {};
    // Share mode 0 makes the open fail while another handle has the device open, and keeps others
    // out until CloseHandle below.
    const HANDLE device =
        CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) return {};
    std::string text;
    // Text left by a failed query is dropped, so a caller can take empty as the one sign of
    // failure.
    if (!QueryParallelDeviceId(device, maxLength, text)) text.clear();
    CloseHandle(device);
    return text;
}

// The network source always goes through the maker's default library, whatever the
// configuration names for the management route.
constexpr char kDefaultKvoLibrary[] = "kvolink12.dll";

}  // namespace

std::string CDeviceIdSrcLpt::GetDeviceId(const char* portName, unsigned maxLength) {
    return ReadParallelDeviceId(portName, PORT_TYPE_LPT, maxLength);
}

std::string CDeviceIdSrcUsb::GetDeviceId(const char* portName, unsigned maxLength) {
    return ReadParallelDeviceId(portName, PORT_TYPE_USB, maxLength);
}

std::string CDeviceIdSrc1394::GetDeviceId(const char* portName, unsigned maxLength) {
    const std::string path = GetDevicePath(portName, PORT_TYPE_USB);
    if (path.empty()) return {};
    const HANDLE device = Open1394Path(path.c_str());
    if (device == INVALID_HANDLE_VALUE) return {};
    std::string text;
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[maxLength]);
    if (buffer != nullptr && Read1394DeviceId(device, buffer.get(), maxLength)) text = buffer.get();
    CloseHandle(device);
    return text;
}

std::string CDeviceIdSrcKvo::GetDeviceId(const char* portName, unsigned maxLength) {
    CKvoDevice client;
    if (!client.LoadLibrary(kDefaultKvoLibrary)) return {};
    const std::string host = GetPortHostAddress(portName);
    // With a host address the client opens that address and the first flag is true; without one it
    // gets the port name itself and false.
    if (!host.empty()) {
        client.Open(host.c_str(), true, false);
    } else {
        client.Open(portName, false, false);
    }
    std::string text;
    if (client.IsOpen()) {
        client.GetDeviceId(&text, maxLength);
        client.Close();
    }
    // Unload runs whether or not the open worked, since the library was loaded before it; Close is
    // only for an open client.
    client.Unload();
    return text;
}

std::string CDeviceIdSrcBtWdcom::GetDeviceId(const char* portName, unsigned maxLength) {
    if (portName == nullptr || *portName == '\0') return {};
    const std::string printer = GetPrinterByPort(portName);
    // A printer with waiting jobs gives no id, and this is settled before the library is loaded.
    if (printer.empty() || !IsPrinterIdleByName(printer.c_str())) return {};
    if (!library_.Load(BT_WDCOM_LIBRARY_NAME)) return {};
    const auto entry =
        reinterpret_cast<BtWdcomGetDeviceIdProc>(library_.GetProc(BT_WDCOM_GET_DEVICE_ID_NAME));
    if (entry == nullptr) return {};
    // The entry is told no size: it gets room for the most it may fill and one byte more, however
    // little the caller asked for, and the text ends at the caller's maximum whatever it wrote.
    const std::size_t room = std::max<std::size_t>(maxLength, BT_WDCOM_DEVICE_ID_MAX) + 1;
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[room]());
    if (buffer == nullptr) return {};
    if (entry(portName, buffer.get()) == 0) return {};
    // The index is in range because room is at least maxLength + 1: for a maxLength of 64 the
    // buffer has 65 bytes or more, and byte 64 becomes the end.
    buffer[maxLength] = '\0';
    return std::string(buffer.get(), strnlen(buffer.get(), maxLength));
}

// Null means either a port type without a source or a failed allocation, and the caller can't tell
// which.
ADeviceIdSrc* CreateDeviceIdSrc(int portType) {
    switch (portType) {
        case PORT_TYPE_LPT: return new (std::nothrow) CDeviceIdSrcLpt;
        case PORT_TYPE_USB:
        case PORT_TYPE_BLUETOOTH_MS: return new (std::nothrow) CDeviceIdSrcUsb;
        case PORT_TYPE_NETWORK: return new (std::nothrow) CDeviceIdSrcKvo;
        case PORT_TYPE_BLUETOOTH_WIDCOMM: return new (std::nothrow) CDeviceIdSrcBtWdcom;
        case PORT_TYPE_1394: return new (std::nothrow) CDeviceIdSrc1394;
        default: return nullptr;
    }
}

// The virtual destructor lets the WIDCOMM source release its library member here; null is
// accepted.
void DestroyDeviceIdSrc(ADeviceIdSrc* source) { delete source; }
