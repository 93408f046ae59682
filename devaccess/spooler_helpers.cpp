// The spooler, registry and device-setup helpers of the device library.
#include "devaccess/spooler_helpers.h"

#include <algorithm>
#include <cstddef>
#include <array>
#include <cstring>
#include <optional>

#include "devaccess/device.h"
#include "devaccess/format_bounded.h"
#include "win/advapi32/registry.h"
#include "win/error.h"
#include "win/kernel32/module.h"
#include "win/kernel32/profile.h"
#include "win/kernel32/text.h"
#include "win/kernel32/time.h"
#include "win/kernel32/version.h"
#include "win/setupapi/setupapi.h"
#include "win/winspool/spooler.h"

namespace {

// The position in the table is the port type code, so reordering or inserting entries renumbers
// the types: "usb" is found at index 2 and gives code 2. The empty entry at the end lies outside
// kPortTypeCount, so neither lookup reaches it.
constexpr const char* kPortTypeNames[] = {
    "Unknown", "LPT", "USB", "Network", "BluetoothMS", "BluetoothWidcomm", "1394", "",
};
// Bounds both lookups. It counts the real names only and must grow together with the table when a
// type is added.
constexpr int kPortTypeCount = 7;

constexpr char kMonitorsKey[] = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors";

bool IsEmpty(const char* text) { return text == nullptr || *text == '\0'; }

// Callers pass text already known to be non-null: checked first, taken from a std::string, or run
// through OrEmpty.
bool SameText(const char* a, const char* b) { return win::mb_equal_no_case(a, b); }

// The steps of Windows 95, 98 and Me run where the version's top bit is set.
bool IsOlderWindows() { return (GetVersion() & 0x80000000u) != 0; }

// The text of a fixed room up to its first NUL, never past the room.
std::string TextInRoom(const char* room, std::size_t size) {
    // When the room holds no NUL, the search ends at its end and the whole room becomes the text,
    // so the result is correct for unterminated data too.
    return std::string(room, std::find(room, room + size, '\0'));
}

// Reads a text value into a zero-filled room of `Size` bytes; nothing when the read fails (a
// value longer than the room fails too).
template <std::size_t Size>
std::optional<std::string> ReadRegistryText(HKEY key, const char* valueName) {
    std::array<char, Size> room{};
    DWORD size = Size;
    // The registry does not promise that stored text ends in a NUL, so the returned size is not
    // relied on for the end. The zero fill and TextInRoom bound the text instead.
    if (RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<LPBYTE>(room.data()),
                         &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return TextInRoom(room.data(), room.size());
}

// Reads four bytes into a DWORD. A missing value or one wider than four bytes gives nothing, which
// lets the caller choose the default.
std::optional<DWORD> ReadRegistryNumber(HKEY key, const char* valueName) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<LPBYTE>(&value),
                         &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

// A key under HKEY_LOCAL_MACHINE, opened for reading and closed when it goes.
class ReadKey {
public:
    // A key that cannot be opened leaves get() null. Callers test for that before reading values,
    // and the destructor then has nothing to close.
    explicit ReadKey(const std::string& path) {
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    // A copy would close the same key twice.
    ReadKey(const ReadKey&) = delete;
    ReadKey& operator=(const ReadKey&) = delete;
    ~ReadKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// A printer opened by name without defaults, closed when it goes.
class OpenedPrinter {
public:
    // The name may also be a port monitor channel such as ",XcvPort " plus a port, as
    // MonitorChannelHostAddress uses it. When opening fails, get() is null and nothing is closed
    // later.
    explicit OpenedPrinter(const std::string& name) {
        if (!OpenPrinterA(const_cast<LPSTR>(name.c_str()), &handle_, nullptr)) {
            handle_ = nullptr;
        }
    }
    // A copy would close the same printer handle twice.
    OpenedPrinter(const OpenedPrinter&) = delete;
    OpenedPrinter& operator=(const OpenedPrinter&) = delete;
    ~OpenedPrinter() {
        if (handle_ != nullptr) {
            ClosePrinter(handle_);
        }
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// Runs a spooler call with the size protocol: asked with no buffer, it must fail with
// ERROR_INSUFFICIENT_BUFFER and a size; then it fills a zero-filled block of that size.
// `call(buffer, size, needed, returned)`; answers the block and the count of records, or
// nothing.
template <class Call>
std::optional<std::pair<std::vector<BYTE>, DWORD>> QueryWithSize(Call call) {
    DWORD needed = 0;
    DWORD returned = 0;
    // A call that succeeds without a buffer has nothing to report, for example an enumeration with
    // no records, and is answered like a failure. The error code is read directly after the call,
    // before another API call can change it.
    if (call(nullptr, 0, &needed, &returned) || GetLastError() != ERROR_INSUFFICIENT_BUFFER ||
        needed == 0) {
        return std::nullopt;
    }
    std::vector<BYTE> block(needed, 0);
    // If the data grew between the two calls, this one fails and the caller gets nothing; there is
    // no second round. For calls on a single object `returned` stays 0, so those callers read the
    // first record without looking at the count.
    if (!call(block.data(), needed, &needed, &returned)) {
        return std::nullopt;
    }
    // The records hold pointers to strings inside this same block. Moving the vector keeps its
    // storage in place, so those pointers stay valid; a copy would leave them pointing into freed
    // memory.
    return std::make_pair(std::move(block), returned);
}

// The first record of an enumeration that `take` turns into a text.
template <class Info, class Call, class Take>
std::string FirstMatch(Call call, Take take) {
    // The block lives until this function returns, so `take` has to copy the text it wants out of
    // the record. Info must be the structure of the level that `call` asks for, because the block
    // is read as an array of it.
    const auto result = QueryWithSize(call);
    if (!result) {
        return {};
    }
    const auto* records = reinterpret_cast<const Info*>(result->first.data());
    for (DWORD i = 0; i < result->second; ++i) {
        // Nothing from `take` means go on to the next record. An empty text is still a match and
        // ends the search.
        if (std::optional<std::string> text = take(records[i])) {
            return *text;
        }
    }
    return {};
}

// Spooler records may carry null string fields, and building a std::string from null is undefined.
const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The name must not be null. A monitor called "X" gives the Monitors path followed by "\X", below
// which its values and its "Ports" key are looked up.
std::string MonitorKey(const char* monitorName) {
    return std::string(kMonitorsKey) + "\\" + monitorName;
}

// The "Driver" value of a monitor's key on the older Windows; empty when it cannot be read.
std::string OlderMonitorDriver(const char* monitorName) {
    const ReadKey key(MonitorKey(monitorName));
    if (key.get() == nullptr) {
        return {};
    }
    return ReadRegistryText<MAX_PATH>(key.get(), "Driver").value_or("");
}

// The level is captured by value because the returned callable is used after this function has
// ended.
auto MonitorEnumeration(DWORD level) {
    return [level](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
        return EnumMonitorsA(nullptr, level, buffer, size, needed, returned) != FALSE;
    };
}

// A monitor's name and driver file, the way the running Windows keeps them.
struct MonitorEntry {
    std::string name;
    std::string driver;
};

// Hides the difference between the two systems from the lookups. Level 1 records carry only a
// name, so on the older Windows the driver is read from the registry for each monitor visited;
// level 2 records already carry the driver file. The search stops at the first entry for which
// `take` gives a text.
template <class Take>
std::string FirstMonitor(Take take) {
    if (IsOlderWindows()) {
        return FirstMatch<MONITOR_INFO_1A>(
            MonitorEnumeration(1), [&](const MONITOR_INFO_1A& info) {
                const char* name = OrEmpty(info.pName);
                return take(MonitorEntry{name, OlderMonitorDriver(name)});
            });
    }
    return FirstMatch<MONITOR_INFO_2A>(MonitorEnumeration(2), [&](const MONITOR_INFO_2A& info) {
        return take(MonitorEntry{OrEmpty(info.pName), OrEmpty(info.pDLLName)});
    });
}

// Walks from the port to its monitor's driver, from the driver to the monitor's registry key, and
// from there to "\Ports\" plus the port name. Any link that comes back empty ends the walk with an
// empty text.
std::string OlderPortHostAddress(const char* portName) {
    const std::string driver = GetPortMonitorDriver(portName);
    if (driver.empty()) {
        return {};
    }
    const std::string monitorKey = GetMonitorRegistryKey(driver.c_str());
    if (monitorKey.empty()) {
        return {};
    }
    const ReadKey key(monitorKey + "\\Ports\\" + portName);
    if (key.get() == nullptr) {
        return {};
    }
    std::optional<std::string> address = ReadRegistryText<MAX_PATH>(key.get(), "HostName");
    // A host name that is present but empty counts as missing, so the numeric address still gets
    // its turn.
    if (!address || address->empty()) {
        address = ReadRegistryText<MAX_PATH>(key.get(), "IPAddress");
    }
    return address.value_or("");
}

// Asks the port monitor itself through an Xcv channel, which is opened like a printer under a
// special name. A port whose monitor does not answer "HostAddress" ends up with an empty text.
std::string MonitorChannelHostAddress(const char* portName) {
    const OpenedPrinter channel(std::string(",XcvPort ") + portName);
    if (channel.get() == nullptr) {
        return {};
    }
    // Takes no reference on the module, so nothing has to be freed afterwards.
    const HMODULE spooler = GetModuleHandleA("WINSPOOL.DRV");
    if (spooler == nullptr) {
        return {};
    }
    // The function is looked up at run time and the declaration only lends its type, so a system
    // whose spooler library does not export it gets an empty result here.
    const auto xcvData = reinterpret_cast<decltype(&XcvDataW)>(GetProcAddress(spooler, "XcvDataW"));
    if (xcvData == nullptr) {
        return {};
    }
    std::array<WCHAR, 49> room{};
    DWORD needed = 0;
    DWORD status = 0;
    // The size is passed in bytes, not characters: 49 wide characters are 98 bytes. Two results
    // must be checked, because the call can succeed in reaching the monitor while `status` carries
    // the monitor's own error.
    if (!xcvData(channel.get(), u"HostAddress", nullptr, 0, reinterpret_cast<PBYTE>(room.data()),
                 static_cast<DWORD>(room.size() * sizeof(WCHAR)), &needed, &status) ||
        status != 0) {
        return {};
    }
    // The search is bounded by the room, so an answer without a terminator is cut at 49
    // characters.
    const std::u16string wide(room.begin(), std::find(room.begin(), room.end(), u'\0'));
    std::string address;
    if (wide.empty() || !WideToNarrow(wide.c_str(), &address, CP_ACP, 0)) {
        return {};
    }
    return address;
}

// The port name the USB port monitor gives an interface: "Base Name" (default "USB") and
// "Port Number" (default 0) in at least three digits; empty when its key cannot be opened.
std::string UsbInterfacePortName(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& interfaceData) {
    char name[256] = {};
    const HKEY key = SetupDiOpenDeviceInterfaceRegKey(set, &interfaceData, 0, KEY_READ);
    // Setup functions report failure as INVALID_HANDLE_VALUE rather than null, so both are tested
    // before the key is used.
    if (key == nullptr || key == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE)) {
        return {};
    }
    const std::string baseName = ReadRegistryText<128>(key, "Base Name").value_or("USB");
    const DWORD portNumber = ReadRegistryNumber(key, "Port Number").value_or(0);
    // With the defaults the name is "USB000"; number 1 gives "USB001" and 1000 gives "USB1000",
    // since the width is a minimum. The base name has at most 128 characters, so the digits still
    // fit in the 256-byte room.
    FormatBounded(name, sizeof name, "%s%03d", baseName.c_str(), static_cast<int>(portNumber));
    RegCloseKey(key);
    return TextInRoom(name, sizeof name);
}

std::string InterfaceDevicePath(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& interfaceData) {
    DWORD required = 0;
    // Expected to fail, because it passes no buffer; only the size it stores matters. If it stores
    // none, `required` stays 0 and the test below ends the lookup.
    SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, nullptr, 0, &required, nullptr);
    if (required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) {
        return {};
    }
    std::vector<BYTE> block(required, 0);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(block.data());
    // This is the size of the fixed structure, not of the whole block. The API uses it to
    // recognise the structure's layout and rejects other values.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (!SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, detail, required, nullptr,
                                          nullptr)) {
        return {};
    }
    // DevicePath is declared as a very short array but the path runs on to the end of the block,
    // so it is read from the block with the remaining size as its limit.
    const std::size_t pathOffset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    return TextInRoom(reinterpret_cast<const char*>(block.data()) + pathOffset,
                      block.size() - pathOffset);
}

// Goes through the USB printer interfaces, rebuilds the port name of each from its registry values
// and returns the device path of the first that equals `portName`. If the path of that interface
// cannot be read, the result is empty and later interfaces are not tried.
std::string UsbDevicePath(const char* portName) {
    // Interfaces of printers that are not plugged in are listed too.
    const HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr,
                                              DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::string path;
    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA interfaceData{};
        // The API requires the size to be set before the call, and each round starts with a
        // cleared structure.
        interfaceData.cbSize = sizeof interfaceData;
        if (!SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_USBPRINT, index,
                                         &interfaceData)) {
            // Running out of interfaces and a failing enumeration both end here. The loop is left
            // with break, not return, so that the set is released below.
            break;
        }
        if (SameText(UsbInterfacePortName(set, interfaceData).c_str(), portName)) {
            path = InterfaceDevicePath(set, interfaceData);
            break;
        }
    }
    SetupDiDestroyDeviceInfoList(set);
    return path;
}

// The lines of a profile section or list: texts ended by NULs, the list by an empty one.
std::vector<std::string> ProfileLines(const std::vector<char>& room, DWORD used) {
    std::vector<std::string> lines;
    const char* at = room.data();
    // `used` is clamped to the room so that a larger count cannot carry the scan past it.
    const char* end = room.data() + std::min<std::size_t>(used, room.size());
    while (at < end && *at != '\0') {
        // For "LPT1", NUL, "USB001", NUL with `used` 12, the first line ends at 4 and the next
        // starts at 5; that one ends at 11, and the scan stops at 12. A last line without a NUL
        // ends at the limit.
        const char* lineEnd = std::find(at, end, '\0');
        lines.emplace_back(at, lineEnd);
        at = lineEnd + 1;
    }
    return lines;
}

// A missing section, key or file gives an empty text, the default passed below, so callers cannot
// tell it from an empty value. Longer values are cut to 255 characters.
std::string ProfileText(const char* section, const char* key, const char* filePath) {
    char room[256] = {};
    GetPrivateProfileStringA(section, key, "", room, sizeof room, filePath);
    return TextInRoom(room, sizeof room);
}

}  // namespace

// A name that is not in the table gives 0, the same code as "Unknown" itself.
int PortTypeFromName(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    for (int code = 0; code < kPortTypeCount; ++code) {
        if (SameText(kPortTypeNames[code], name)) {
            return code;
        }
    }
    return 0;
}

// The text is static storage: it stays valid for the whole run and must not be freed.
const char* PortTypeName(int code) {
    return code >= 0 && code < kPortTypeCount ? kPortTypeNames[code] : kPortTypeNames[0];
}

bool IsPrinterIdle(HANDLE printer) {
    if (printer == nullptr) {
        return false;
    }
    DWORD needed = 0;
    // Asks for the size only and is expected to fail; a size of 0 means that the printer could not
    // be queried, which counts as not idle.
    GetPrinterA(printer, 2, nullptr, 0, &needed);
    if (needed == 0) {
        return false;
    }
    std::vector<BYTE> block(needed, 0);
    if (!GetPrinterA(printer, 2, block.data(), needed, &needed)) {
        return false;
    }
    return reinterpret_cast<const PRINTER_INFO_2A*>(block.data())->cJobs == 0;
}

// A printer that cannot be opened is reported as not idle, so false does not prove that jobs are
// waiting.
bool IsPrinterIdleByName(const char* printerName) {
    if (IsEmpty(printerName)) {
        return false;
    }
    const OpenedPrinter printer(printerName);
    return printer.get() != nullptr && IsPrinterIdle(printer.get());
}

// The handle is used here but not closed, so the caller must keep it open until the job object is
// gone. SendRawJobByName does so by declaring its printer outside the call that creates the job.
CPrinterJob::~CPrinterJob() {
    if (printer_ != nullptr) {
        EndDoc();
    }
}

bool CPrinterJob::StartDoc(HANDLE printer, const char* documentName, const char* outputFile,
                           const char* datatype) {
    // One document at a time: a second start is refused until EndDoc has succeeded.
    if (printer_ != nullptr || printer == nullptr) {
        return false;
    }
    DOC_INFO_1A info{const_cast<LPSTR>(documentName), const_cast<LPSTR>(outputFile),
                     const_cast<LPSTR>(datatype)};
    if (StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&info)) == 0) {
        return false;
    }
    // Stored only after the spooler accepted the document, so the destructor does not try to end
    // one that was never begun.
    printer_ = printer;
    // EndDoc can leave the flag set when the page would not end, so a new document clears it.
    pageOpen_ = false;
    return true;
}

bool CPrinterJob::StartPage() {
    if (printer_ == nullptr || pageOpen_) {
        return false;
    }
    pageOpen_ = StartPagePrinter(printer_) == TRUE;
    return pageOpen_;
}

bool CPrinterJob::Write(const void* bytes, DWORD length) {
    // An open page implies an open document, because StartPage refuses to run without one; this
    // single test covers both.
    if (!pageOpen_) {
        return false;
    }
    DWORD written = 0;
    // A short write counts as failure and the rest is not sent again. The bytes already accepted
    // stay in the document.
    return WritePrinter(printer_, const_cast<void*>(bytes), length, &written) != FALSE &&
           written == length;
}

bool CPrinterJob::EndPage() {
    if (!pageOpen_) {
        return false;
    }
    // On failure the page remains marked as open, so EndDoc or the destructor tries once more to
    // end it.
    if (!EndPagePrinter(printer_)) {
        return false;
    }
    pageOpen_ = false;
    return true;
}

bool CPrinterJob::EndDoc() {
    if (printer_ == nullptr) {
        return false;
    }
    // The page has to end before the document. If ending it fails, the document is still ended.
    if (pageOpen_ && EndPagePrinter(printer_)) {
        pageOpen_ = false;
    }
    // On failure the handle is kept, so the document still counts as open and the destructor tries
    // again.
    if (!EndDocPrinter(printer_)) {
        return false;
    }
    printer_ = nullptr;
    return true;
}

// The steps nest: a page is begun only in a started document, and both are ended even when the
// write fails. The result is that of the write alone; a failure to end the page or the document
// does not change it.
bool SendRawJob(HANDLE printer, const void* bytes, DWORD length, const char* documentName) {
    if (printer == nullptr || bytes == nullptr || length == 0) {
        return false;
    }
    CPrinterJob job;
    bool written = false;
    if (job.StartDoc(printer, documentName, nullptr, "RAW")) {
        if (job.StartPage()) {
            written = job.Write(bytes, length);
            job.EndPage();
        }
        job.EndDoc();
    }
    return written;
}

bool SendRawJobByName(const char* printerName, const void* bytes, DWORD length) {
    if (IsEmpty(printerName) || bytes == nullptr || length == 0) {
        return false;
    }
    const OpenedPrinter printer(printerName);
    return printer.get() != nullptr && SendRawJob(printer.get(), bytes, length, "Test Page");
}

std::string GetPrinterPort(const char* printerName) {
    if (IsEmpty(printerName)) {
        return {};
    }
    const OpenedPrinter printer(printerName);
    if (printer.get() == nullptr) {
        return {};
    }
    // GetPrinterA describes one printer and has no record count, so the fourth parameter is left
    // unused and the first record is read directly.
    const auto result = QueryWithSize([&](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD) {
        return GetPrinterA(printer.get(), 5, buffer, size, needed) != FALSE;
    });
    if (!result) {
        return {};
    }
    // The returned text is built before `result` is destroyed, so the pointer into the block is
    // still valid.
    return OrEmpty(reinterpret_cast<const PRINTER_INFO_5A*>(result->first.data())->pPortName);
}

// Covers local printers and the user's connections, in the order in which the spooler lists them.
// Printers that share a port therefore give the first one listed.
std::string GetPrinterByPort(const char* portName) {
    if (IsEmpty(portName)) {
        return {};
    }
    return FirstMatch<PRINTER_INFO_5A>(
        [](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
            return EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 5, buffer,
                                 size, needed, returned) != FALSE;
        },
        [&](const PRINTER_INFO_5A& info) -> std::optional<std::string> {
            // A port field that lists several ports is compared whole.
            if (SameText(OrEmpty(info.pPortName), portName)) {
                return OrEmpty(info.pPrinterName);
            }
            return std::nullopt;
        });
}

// Level 2 is needed because level 1 port records carry only the port name, not the monitor.
std::string GetPortMonitor(const char* portName) {
    if (IsEmpty(portName)) {
        return {};
    }
    return FirstMatch<PORT_INFO_2A>(
        [](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
            return EnumPortsA(nullptr, 2, buffer, size, needed, returned) != FALSE;
        },
        [&](const PORT_INFO_2A& info) -> std::optional<std::string> {
            if (SameText(OrEmpty(info.pPortName), portName)) {
                return OrEmpty(info.pMonitorName);
            }
            return std::nullopt;
        });
}

std::string GetMonitorDriver(const char* monitorOrDriver) {
    if (IsEmpty(monitorOrDriver)) {
        return {};
    }
    // The result is the driver as the system spells it, even when the driver file itself was
    // passed in with other letter case.
    return FirstMonitor([&](const MonitorEntry& monitor) -> std::optional<std::string> {
        if (SameText(monitor.name.c_str(), monitorOrDriver) ||
            SameText(monitor.driver.c_str(), monitorOrDriver)) {
            return monitor.driver;
        }
        return std::nullopt;
    });
}

// Two lookups in a row. A null or unknown port gives an empty monitor name, which the second
// lookup answers with an empty text, so no test is needed in between.
std::string GetPortMonitorDriver(const char* portName) {
    const std::string monitor = GetPortMonitor(portName);
    return GetMonitorDriver(monitor.c_str());
}

std::string GetMonitorByDriver(const char* driver) {
    if (IsEmpty(driver)) {
        return {};
    }
    return FirstMonitor([&](const MonitorEntry& monitor) -> std::optional<std::string> {
        if (SameText(monitor.driver.c_str(), driver)) {
            return monitor.name;
        }
        return std::nullopt;
    });
}

// Goes back from the driver file to the monitor name, because the registry keys are named after
// monitors. Without the test for an empty name, the result would be the parent key with a trailing
// backslash.
std::string GetMonitorRegistryKey(const char* driver) {
    const std::string monitor = GetMonitorByDriver(driver);
    return monitor.empty() ? std::string() : MonitorKey(monitor.c_str());
}

std::string GetPortHostAddress(const char* portName) {
    if (IsEmpty(portName)) {
        return {};
    }
    return IsOlderWindows() ? OlderPortHostAddress(portName) : MonitorChannelHostAddress(portName);
}

std::string GetDevicePath(const char* portName, int portType) {
    if (IsEmpty(portName)) {
        return {};
    }
    switch (portType) {
        case PORT_TYPE_LPT:
            return portName;
        case PORT_TYPE_USB:
        // Both types share one lookup, so a Bluetooth port is found only if a USB printer
        // interface carries its port name.
        case PORT_TYPE_BLUETOOTH_MS:
            return UsbDevicePath(portName);
        default:
            return {};
    }
}

std::string GetPrinterDriverName(const char* printerName) {
    if (IsEmpty(printerName)) {
        return {};
    }
    const OpenedPrinter printer(printerName);
    if (printer.get() == nullptr) {
        return {};
    }
    const auto result = QueryWithSize([&](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD) {
        return GetPrinterDriverA(printer.get(), nullptr, 1, buffer, size, needed) != FALSE;
    });
    if (!result) {
        return {};
    }
    return OrEmpty(reinterpret_cast<const DRIVER_INFO_1A*>(result->first.data())->pName);
}

// The "Ports" section lists names of further sections, one to a line, and each of those describes
// a kind of port. They are tried in file order: one applies when its PortName is a prefix of the
// port or its PortMonitorDLLName is the driver of the port's monitor.
int GetPortTypeFromIni(const char* portName, const char* filePath) {
    if (portName == nullptr || filePath == nullptr) {
        return 0;
    }
    // Looked up once before the loop, because it takes two spooler enumerations. It is empty for
    // an unknown port, and then only the prefix test can match.
    const std::string driver = GetPortMonitorDriver(portName);
    if (IsOlderWindows()) {
        // The older profile functions read the file's sections before a section can be read.
        std::vector<char> sectionNames(4096, '\0');
        GetPrivateProfileStringA(nullptr, nullptr, "", sectionNames.data(),
                                 static_cast<DWORD>(sectionNames.size()), filePath);
    }
    std::vector<char> ports(25600, '\0');
    const DWORD used =
        GetPrivateProfileSectionA("Ports", ports.data(), static_cast<DWORD>(ports.size()), filePath);
    for (const std::string& section : ProfileLines(ports, used)) {
        const std::string prefix = ProfileText(section.c_str(), "PortName", filePath);
        const bool matches =
            (!prefix.empty() && CompareFirstIgnoringCase(prefix.c_str(), portName,
                                                         prefix.size()) == 0) ||
            (!driver.empty() &&
             SameText(ProfileText(section.c_str(), "PortMonitorDLLName", filePath).c_str(),
                      driver.c_str()));
        if (!matches) {
            continue;
        }
        const std::string type = ProfileText(section.c_str(), "PortType", filePath);
        // A matching section without a type does not end the search. One with a type does, even if
        // the name is not in the table and so gives 0.
        if (!type.empty()) {
            return PortTypeFromName(type.c_str());
        }
    }
    return 0;
}

DWORD OpenFirstQueuedJob(const char* printerName, HANDLE* printer, std::vector<BYTE>* jobRecord) {
    if (printer == nullptr || jobRecord == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *printer = nullptr;
    HANDLE handle = nullptr;
    BOOL opened = FALSE;
    // Up to six attempts with 5 ms between them, so about 25 ms of waiting at most. There is no
    // pause after the last one, which leaves its error code in place for GetLastError.
    for (int attempt = 0; attempt < 6 && !opened; ++attempt) {
        opened = OpenPrinterA(const_cast<LPSTR>(printerName), &handle, nullptr);
        if (!opened && attempt < 5) {
            Sleep(5);
        }
    }
    if (!opened) {
        return GetLastError();
    }
    // Leaves the outputs empty on the failure paths below: no handle for the caller to close and
    // no stale job record.
    const auto cleanUp = [&]() {
        if (handle != nullptr) {
            ClosePrinter(handle);
        }
        jobRecord->clear();
        *printer = nullptr;
        return GetLastError();
    };
    DWORD needed = 0;
    DWORD returned = 0;
    // Asks for one job from position 0 at level 2. An empty queue makes this call succeed with a
    // size of 0; a full one fails for lack of a buffer, and other errors give up.
    if (!EnumJobsA(handle, 0, 1, 2, nullptr, 0, &needed, &returned) &&
        GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        return cleanUp();
    }
    DWORD error = 0;
    jobRecord->assign(needed, 0);
    if (!EnumJobsA(handle, 0, 1, 2, jobRecord->empty() ? nullptr : jobRecord->data(), needed,
                   &needed, &returned)) {
        error = GetLastError();
    }
    // The access rights of a handle are fixed when it is opened, so this one is closed and the
    // printer is opened again below with the rights needed to control the job.
    ClosePrinter(handle);
    handle = nullptr;
    // An empty queue returns 0 with `*printer` still null, so the caller has to test the handle as
    // well as the code, as CancelFirstQueuedJob does.
    if (returned == 0) {
        return error;
    }
    auto* job = reinterpret_cast<JOB_INFO_2A*>(jobRecord->data());
    // pDevMode points into `jobRecord`, so the record must not be changed or cleared before the
    // printer has been opened.
    PRINTER_DEFAULTSA defaults{nullptr, job->pDevMode, PRINTER_ACCESS_ADMINISTER};
    if (!OpenPrinterA(const_cast<LPSTR>(printerName), &handle, &defaults)) {
        handle = nullptr;
        // Only a refusal of administrator access leads to a second attempt, with default rights.
        // Other errors give up at once.
        if (GetLastError() != ERROR_ACCESS_DENIED ||
            !OpenPrinterA(const_cast<LPSTR>(printerName), &handle, nullptr)) {
            handle = nullptr;
            return cleanUp();
        }
    }
    *printer = handle;
    // From here on the caller owns the handle and must close it.
    return 0;
}

// Pauses the printer and the job, removes the job, then lets the queue run again. `error` is 0
// once a handle was obtained, so a return of 0 says that a job was found and the requests were
// sent; the results of the single requests are not looked at.
DWORD CancelFirstQueuedJob(const char* printerName) {
    HANDLE printer = nullptr;
    std::vector<BYTE> jobRecord;
    const DWORD error = OpenFirstQueuedJob(printerName, &printer, &jobRecord);
    if (printer == nullptr || jobRecord.empty()) {
        if (printer != nullptr) {
            ClosePrinter(printer);
        }
        return ERROR_PRINT_CANCELLED;
    }
    const DWORD jobId = reinterpret_cast<const JOB_INFO_2A*>(jobRecord.data())->JobId;
    SetPrinterA(printer, 0, nullptr, PRINTER_CONTROL_PAUSE);
    SetJobA(printer, jobId, 2, jobRecord.data(), JOB_CONTROL_PAUSE);
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version)) {
        SetJobA(printer, jobId, 2, jobRecord.data(),
                version.dwPlatformId == VER_PLATFORM_WIN32_NT ? JOB_CONTROL_DELETE
                                                              : JOB_CONTROL_CANCEL);
    }
    // The queue is resumed whatever became of the job, so that it is never left paused.
    SetPrinterA(printer, 0, nullptr, PRINTER_CONTROL_RESUME);
    ClosePrinter(printer);
    return error;
}

std::string GetModuleFilePath(HMODULE module) {
    char room[MAX_PATH] = {};
    // A failing call leaves the zero-filled room as it is, and the result is then empty.
    GetModuleFileNameA(module, room, sizeof room);
    return TextInRoom(room, sizeof room);
}

std::string GetDirectoryPart(const char* path) {
    if (path == nullptr) {
        return {};
    }
    // Stepping back one multibyte character at a time never takes a trail byte for a separator.
    const char* at = path + std::strlen(path);
    while (at != path) {
        // The step back comes before the test, so the terminator is skipped and the first
        // character is still examined. "C:\a\b.txt" gives "C:\a", "C:\b" gives "C:" without its
        // separator, and "\b" gives an empty text.
        at = CharPrevA(path, at);
        if (*at == '\\' || *at == '/') {
            return std::string(path, at);
        }
    }
    return {};
}

bool WideToNarrow(const WCHAR* wide, std::string* narrow, UINT codePage, DWORD flags) {
    if (wide == nullptr || narrow == nullptr) {
        return false;
    }
    const std::size_t length = std::char_traits<WCHAR>::length(wide);
    // Handled apart because the conversion call treats a length of 0 as an error, while empty text
    // is a valid input here.
    if (length == 0) {
        narrow->clear();
        return true;
    }
    // Asked for the room first: in a double-byte code page one character may take two bytes.
    const int room = WideCharToMultiByte(codePage, flags, wide, static_cast<int>(length), nullptr,
                                         0, nullptr, nullptr);
    // The output text is still untouched at this point; a failure of the second call below leaves
    // it empty instead.
    if (room <= 0) {
        return false;
    }
    narrow->assign(static_cast<std::size_t>(room), '\0');
    // The length passed excludes the terminator, so the converted size does not count one either
    // and the string has no stray NUL at its end.
    const int converted = WideCharToMultiByte(codePage, flags, wide, static_cast<int>(length),
                                              narrow->data(), room, nullptr, nullptr);
    narrow->resize(converted > 0 ? static_cast<std::size_t>(converted) : 0);
    return converted > 0;
}

bool NarrowToWide(const char* narrow, std::u16string* wide, UINT codePage, DWORD flags) {
    if (narrow == nullptr || wide == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(narrow);
    if (length == 0) {
        wide->clear();
        return true;
    }
    // One wide character per byte at most.
    wide->assign(length, u'\0');
    const int converted = MultiByteToWideChar(codePage, flags, narrow, static_cast<int>(length),
                                              wide->data(), static_cast<int>(length));
    // Multibyte characters make the result shorter than the input, so the room is cut to what was
    // written. On failure it is cut to nothing.
    wide->resize(converted > 0 ? static_cast<std::size_t>(converted) : 0);
    return converted > 0;
}

int CompareFirstIgnoringCase(const char* a, const char* b, std::size_t count) {
    if (a == nullptr || b == nullptr) {
        // Two nulls are equal and a null sorts before any text, whatever `count` says.
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    }
    return win::mb_compare_no_case(a, b, count);
}

std::string EmptyText() { return {}; }

// The 0 for other characters cannot be told from a real '0', so callers that must reject bad input
// have to check it themselves.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return 0;
}

char HexDigitChar(int value) {
    if (value >= 0 && value <= 9) {
        return static_cast<char>('0' + value);
    }
    if (value >= 10 && value <= 15) {
        // For 11 this is 'A' + 1, which is 'B'.
        return static_cast<char>('A' + value - 10);
    }
    return '\0';
}

DWORD ParseHex(const char* text, int length) {
    DWORD value = 0;
    if (text == nullptr) {
        return value;
    }
    // The length is tested before the character is read, so a text of exactly `length` characters
    // needs no terminator.
    for (int i = 0; (length < 0 || i < length) && text[i] != '\0'; ++i) {
        // Each digit shifts the value up by four bits: "1F" goes from 1 to 31, and "1G2" gives
        // 0x102, or 258, as the G counts as 0. With nine digits the first is shifted out, so
        // "123456789" gives 0x23456789.
        value = (value << 4) | static_cast<DWORD>(HexDigitValue(text[i]));
    }
    return value;
}
