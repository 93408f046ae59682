// Device setup over the machine's USB printer interfaces.
#include "win/setupapi/setupapi.h"

#include <cstddef>
#include <cstring>

#include "machine/machine.h"
#include "machine/printers.h"
#include "win/error.h"
#include "win/kernel_object.h"
#include "win/served_call.h"

namespace {

// The interfaces a set was made with, as they were then.
struct DeviceInfoSet final : public win::KernelObject {
    // The list is taken by value and moved in, so the set owns its copies and later changes on the
    // machine do not reach it.
    DeviceInfoSet(GUID listed_class, std::vector<machine::UsbInterfaceDescription> listed)
        : interface_class(listed_class), interfaces(std::move(listed)) {}
    const GUID interface_class;
    // Const because entries are named by position: a Reserved value handed out earlier must keep
    // meaning the same interface for as long as the set lives.
    const std::vector<machine::UsbInterfaceDescription> interfaces;
};

// Gives null when the handle does not stand for a set. Callers keep the returned shared pointer
// for the whole call, which keeps the set, and pointers into its list, alive even if another
// thread destroys the handle meanwhile.
std::shared_ptr<DeviceInfoSet> find_set(HDEVINFO set) {
    return win::find_handle_as<DeviceInfoSet>(set);
}

// The interface an SP_DEVICE_INTERFACE_DATA of the set stands for (its Reserved field is the
// interface's place in the set, counted from 1), or null.
const machine::UsbInterfaceDescription* find_interface(const DeviceInfoSet& set,
                                                       const SP_DEVICE_INTERFACE_DATA* data) {
    if (data == nullptr || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) return nullptr;
    // Zero marks a record that no enumeration has filled in. In a set of two interfaces, 1 and 2
    // are accepted and 3 gives null.
    if (data->Reserved == 0 || data->Reserved > set.interfaces.size()) return nullptr;
    // Points into the set's own list, so it may be used only while the caller holds the set.
    return &set.interfaces[data->Reserved - 1];
}

// Collects the names a call is recorded under: device path, port and, if one is on that port, the
// printer. A null interface gives an empty list, so a call that is about to be refused can still
// be recorded.
std::vector<std::string> names_of(const machine::UsbInterfaceDescription* usb) {
    if (usb == nullptr) return {};
    const std::string port = usb->port_name();
    std::vector<std::string> names{usb->device_path, port};
    const std::string printer =
        machine::current().part<machine::Printers>().printer_on_port(port);
    if (!printer.empty()) names.push_back(printer);
    return names;
}

}  // namespace

HDEVINFO SetupDiGetClassDevsA(const GUID* class_guid, PCSTR enumerator, HWND parent,
                              DWORD flags) {
    (void)parent;
    win::ServedCall call("SetupDiGetClassDevsA", {});
    call.set_detail("flags " + std::to_string(flags));
    // Failure must be noted on the call and also answered as INVALID_HANDLE_VALUE, not as FALSE or
    // null, so every early return goes through here.
    const auto refuse = [&](DWORD error) {
        call.fail(error);
        return static_cast<HDEVINFO>(INVALID_HANDLE_VALUE);
    };
    // Only interface classes are listed: the device setup classes themselves are not offered.
    if ((flags & DIGCF_DEVICEINTERFACE) == 0 || (flags & DIGCF_ALLCLASSES) != 0)
        return refuse(ERROR_INVALID_FLAGS);
    if (class_guid == nullptr || enumerator != nullptr) return refuse(ERROR_INVALID_PARAMETER);
    // Asked only after the arguments have passed, so an argument error takes precedence over a
    // fault set for this call.
    if (auto error = call.fault()) return refuse(*error);
    std::vector<machine::UsbInterfaceDescription> listed;
    // Another class is no error: it yields a valid, empty set, whose first enumeration answers
    // ERROR_NO_MORE_ITEMS.
    if (*class_guid == GUID_DEVINTERFACE_USBPRINT) {
        for (const auto& usb : machine::current().part<machine::Printers>().usb_interfaces())
            if (usb.present || (flags & DIGCF_PRESENT) == 0) listed.push_back(usb);
    }
    HDEVINFO set = win::register_handle(std::make_shared<DeviceInfoSet>(*class_guid, listed));
    call.succeed();
    return set;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA device, const GUID* class_guid,
                                 DWORD index, PSP_DEVICE_INTERFACE_DATA interface_data) {
    auto found = find_set(set);
    win::ServedCall call("SetupDiEnumDeviceInterfaces", {});
    call.set_detail("index " + std::to_string(index));
    if (!found) return call.fail(ERROR_INVALID_HANDLE);
    // Interfaces are enumerated over the whole set, not those of one device.
    if (device != nullptr || class_guid == nullptr) return call.fail(ERROR_INVALID_PARAMETER);
    if (interface_data == nullptr || interface_data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA))
        return call.fail(ERROR_INVALID_USER_BUFFER);
    if (auto error = call.fault()) return call.fail(*error);
    // A class other than the set's own is answered like the end of the list, so a caller's loop
    // over rising indexes simply stops.
    if (!(*class_guid == found->interface_class) || index >= found->interfaces.size())
        return call.fail(ERROR_NO_MORE_ITEMS);
    interface_data->InterfaceClassGuid = found->interface_class;
    interface_data->Flags = found->interfaces[index].present ? SPINT_ACTIVE : 0;
    // Stored from 1 so that zero stays free for "not filled in": index 0 becomes 1, and
    // find_interface subtracts the 1 again.
    interface_data->Reserved = index + 1;
    return call.succeed();
}

BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA interface_data,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD size,
                                      LPDWORD required_size, PSP_DEVINFO_DATA device) {
    (void)device;
    auto found = find_set(set);
    // Looked up before the call record is made, because the record takes the interface's names
    // when it is constructed.
    const auto* usb = found ? find_interface(*found, interface_data) : nullptr;
    win::ServedCall call("SetupDiGetDeviceInterfaceDetailA", names_of(usb));
    // An unknown set also leaves usb null, so this test must come first for the caller to get the
    // right error.
    if (!found) return call.fail(ERROR_INVALID_HANDLE);
    if (usb == nullptr) return call.fail(ERROR_INVALID_PARAMETER);
    if (auto error = call.fault()) return call.fail(*error);
    const std::string& path = usb->device_path;
    constexpr std::size_t path_offset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    // The bytes before the path, the path and its terminating zero. With the path at offset 4, a
    // path of 20 characters needs 4 + 20 + 1 = 25 bytes.
    const DWORD needed = static_cast<DWORD>(path_offset + path.size() + 1);
    // Written before the buffer is looked at, so the usual first call with no buffer learns the
    // size although it fails.
    if (required_size != nullptr) *required_size = needed;
    // A null buffer with size 0 is the size query; a null buffer with a claimed size is a caller's
    // mistake and gets a different error.
    if (detail == nullptr) {
        if (size != 0) return call.fail(ERROR_INVALID_USER_BUFFER);
        return call.fail(ERROR_INSUFFICIENT_BUFFER);
    }
    // cbSize holds the size of the fixed record, not of the buffer; the buffer's real length comes
    // in size and is checked next.
    if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A))
        return call.fail(ERROR_INVALID_USER_BUFFER);
    if (size < needed) return call.fail(ERROR_INSUFFICIENT_BUFFER);
    // The path runs past the record's one-character field into the caller's buffer.
    std::memcpy(reinterpret_cast<BYTE*>(detail) + path_offset, path.c_str(), path.size() + 1);
    // The recorded data is the path without its terminating zero.
    call.set_data(machine::Bytes(path.begin(), path.end()));
    return call.succeed();
}

HKEY SetupDiOpenDeviceInterfaceRegKey(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA interface_data,
                                      DWORD reserved, REGSAM desired) {
    auto found = find_set(set);
    const auto* usb = found ? find_interface(*found, interface_data) : nullptr;
    win::ServedCall call("SetupDiOpenDeviceInterfaceRegKey", names_of(usb));
    const auto refuse = [&](DWORD error) {
        call.fail(error);
        return reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
    };
    if (!found) return refuse(ERROR_INVALID_HANDLE);
    if (usb == nullptr || reserved != 0) return refuse(ERROR_INVALID_PARAMETER);
    if (auto error = call.fault()) return refuse(*error);
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                                      machine::usb_interface_key(usb->device_path).c_str(), 0,
                                      desired, &key);
    // The registry's own error code is passed on, so a missing key and a denied access stay
    // distinguishable.
    if (opened != ERROR_SUCCESS) return refuse(static_cast<DWORD>(opened));
    call.succeed();
    return key;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set) {
    win::ServedCall call("SetupDiDestroyDeviceInfoList", {});
    // Checked before the release so that a handle of another kind is refused and not released
    // here.
    if (!find_set(set)) return call.fail(ERROR_INVALID_HANDLE);
    win::release_handle(set);
    return call.succeed();
}
