// Device setup over the machine's USB printer interfaces: the walk a caller makes from the class
// to each interface's registry values and device path, and the registry entries of the spooler's
// monitors and network ports.
#include <gtest/gtest.h>

#include "machine/faults.h"
#include "platform/test_printer.h"
#include "win/advapi32/registry.h"
#include "win/error.h"
#include "win/kernel32/file.h"
#include "win/setupapi/setupapi.h"

namespace {

// Each test builds a machine with two printers plus two USB interfaces of its own, then reads it
// back through the setup and registry calls. The shared walk opens a set for the USB printer
// class, enumerates it by index, and for each interface reads two registry values and fetches the
// device path into one of these records. Missing values become marker values, so tests can compare
// whole results without a separate failure path. The remaining tests call the setup functions
// directly to check refusals by size, an empty class, and the registry keys of monitors and ports.
struct Interface {
    std::string base_name;  // "-" when the key has no such value
    DWORD port_number;      // 0xFFFFFFFF when the key has no such value
    bool active;
    std::string path;
};

class DeviceSetup : public testing::Test {
protected:
    // Declared before the reference below, because members are initialised in declaration order
    // and that initialiser asks for the current machine.
    testing_printer::TwoPrinters machine_;
    machine::Printers& printers = machine::current().part<machine::Printers>();

    // The walk lists interfaces in the order they were added: the one with "USB" and 1 at index 0,
    // this unplugged one at index 1, and the bare key at index 2.
    DeviceSetup() {
        machine::UsbInterfaceDescription unplugged;
        unplugged.base_name = "DOT4_";
        unplugged.port_number = 12;
        unplugged.present = false;
        printers.add_usb_interface(unplugged);
        // A default description counts as present, so a present-only walk keeps this interface
        // although it has no values.
        printers.add_usb_interface({});  // a key with neither value
    }

    // Any failed query gives "-", not just a missing value: a text that does not fit the 128 bytes
    // reads as "-" too. The type is checked only after a successful read.
    static std::string text_value(HKEY key, const char* name) {
        // Zeroed so that a shorter value stored without its terminator still ends inside the
        // buffer.
        char room[128] = {};
        DWORD size = sizeof room;
        DWORD type = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(room), &size) !=
            ERROR_SUCCESS)
            return "-";
        EXPECT_EQ(type, REG_SZ);
        return room;
    }

    // Works like text_value, but a stored 0xFFFFFFFF could not be told from a missing value. A
    // value wider than four bytes fails the query and also gives the marker.
    static DWORD number_value(HKEY key, const char* name) {
        DWORD value = 0;
        DWORD size = sizeof value;
        DWORD type = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) !=
            ERROR_SUCCESS)
            return 0xFFFFFFFF;
        EXPECT_EQ(type, REG_DWORD);
        return value;
    }

    // Every interface of the class, as the device-path lookup walks them.
    static std::vector<Interface> walk(DWORD flags) {
        HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr, flags);
        EXPECT_NE(set, INVALID_HANDLE_VALUE);
        std::vector<Interface> found;
        // The loop has no upper bound of its own; it ends when enumeration fails, and the error
        // must then be the normal end of the list.
        for (DWORD index = 0;; ++index) {
            SP_DEVICE_INTERFACE_DATA data{};
            // The call checks this size, so it has to be set before each enumeration.
            data.cbSize = sizeof data;
            if (!SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_USBPRINT, index,
                                             &data)) {
                EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
                break;
            }
            // Starting from the markers makes a key that cannot be opened look the same as a key
            // without values.
            Interface entry{"-", 0xFFFFFFFF, (data.Flags & SPINT_ACTIVE) != 0, ""};
            HKEY key = SetupDiOpenDeviceInterfaceRegKey(set, &data, 0, KEY_READ);
            // This function reports failure with INVALID_HANDLE_VALUE, not with a null key, hence
            // the cast.
            if (key != reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE)) {
                entry.base_name = text_value(key, "Base Name");
                entry.port_number = number_value(key, "Port Number");
                RegCloseKey(key);
            }
            DWORD needed = 0;
            // The first call passes no buffer and is meant to fail: it is how the needed size is
            // learned.
            EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &needed, nullptr));
            EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
            // Elements of 64 bits give the record its alignment, and the division rounds up: 45
            // needed bytes give 6 elements, or 48 bytes.
            std::vector<std::uint64_t> block(needed / 8 + 1);
            auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(block.data());
            // The size of the fixed record, not of the allocated block.
            detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
            EXPECT_TRUE(
                SetupDiGetDeviceInterfaceDetailA(set, &data, detail, needed, nullptr, nullptr));
            entry.path = detail->DevicePath;
            // The needed size is the four-byte size field, the path and its terminator, so a path
            // of 40 characters needs 45. Using sizeof here would count padding as well.
            EXPECT_EQ(needed, offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) +
                                  entry.path.size() + 1);
            found.push_back(entry);
        }
        EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
        return found;
    }
};

TEST_F(DeviceSetup, ListsEveryInterfaceWithItsValuesAndPath) {
    const auto found = walk(DIGCF_DEVICEINTERFACE);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].base_name, "USB");
    EXPECT_EQ(found[0].port_number, 1u);
    EXPECT_TRUE(found[0].active);
    EXPECT_EQ(found[1].base_name, "DOT4_");
    EXPECT_EQ(found[1].port_number, 12u);
    // Without DIGCF_PRESENT an unplugged interface is still listed, with its active flag clear.
    EXPECT_FALSE(found[1].active);
    EXPECT_EQ(found[2].base_name, "-");
    EXPECT_EQ(found[2].port_number, 0xFFFFFFFFu);

    // The path of a plugged-in interface opens its printer; that of an unplugged one does not.
    HANDLE h = CreateFileA(found[0].path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(CreateFileA(found[1].path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr),
              INVALID_HANDLE_VALUE);
}

TEST_F(DeviceSetup, PresentOnlyLeavesOutUnpluggedDevices) {
    const auto found = walk(DIGCF_DEVICEINTERFACE | DIGCF_PRESENT);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].active && found[1].active);
}

TEST_F(DeviceSetup, KeyThatDoesNotOpenAndOtherClasses) {
    // The fault names the first interface alone, so its entry falls back to "-" while the second
    // is still read normally.
    machine::current().part<machine::Faults>().fail(
        {"SetupDiOpenDeviceInterfaceRegKey", "USB001", ERROR_FILE_NOT_FOUND});
    const auto found = walk(DIGCF_DEVICEINTERFACE);
    EXPECT_EQ(found[0].base_name, "-");
    EXPECT_EQ(found[1].base_name, "DOT4_");

    const GUID other = {0x53F56307, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};
    HDEVINFO set = SetupDiGetClassDevsA(&other, nullptr, nullptr, DIGCF_DEVICEINTERFACE);
    // A class without interfaces still gives a valid set; its emptiness shows at index 0.
    ASSERT_NE(set, INVALID_HANDLE_VALUE);
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &other, 0, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    SetupDiDestroyDeviceInfoList(set);
    // The set was already destroyed by the line above, so a second destroy must be refused.
    EXPECT_FALSE(SetupDiDestroyDeviceInfoList(set));
}

TEST_F(DeviceSetup, DetailRecordMustGiveItsOwnSize) {
    HDEVINFO set =
        SetupDiGetClassDevsA(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr, DIGCF_DEVICEINTERFACE);
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = 5;  // not the size of the record
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_USBPRINT, 0, &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_USER_BUFFER);
    data.cbSize = sizeof data;
    ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_USBPRINT, 0, &data));
    // 64 elements of 8 bytes make the 512 bytes passed to the detail call.
    std::vector<std::uint64_t> block(64);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(block.data());
    detail->cbSize = 5;  // the 32-bit size: refused on this 64-bit system
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, 512, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_USER_BUFFER);
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    // Ten bytes hold the fixed record but not the path, so with a correct cbSize the refusal
    // changes to a short buffer.
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, 10, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    SetupDiDestroyDeviceInfoList(set);
}

// Since text_value gives "-" for a missing value, each comparison also proves that the value
// exists and is a string. The opens are asserted because a null key must not be queried.
TEST_F(DeviceSetup, MonitorsAndNetworkPortsAreInTheRegistry) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\USB Monitor", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(text_value(key, "Driver"), "usbmon.dll");
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\"
                            "Standard TCP/IP Port\\Ports\\IP_10.0.0.7",
                            0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(text_value(key, "HostName"), "");
    EXPECT_EQ(text_value(key, "IPAddress"), "10.0.0.7");
    RegCloseKey(key);
}

}  // namespace
