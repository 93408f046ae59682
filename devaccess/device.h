// The device interface through which the plug-in reaches one printer, the value records it
// answers with, and the factory that makes a device object of either kind.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "win/types.h"

// How the host reaches the printer, as it reports the port.
enum PortType {
    PORT_TYPE_UNKNOWN = 0,
    PORT_TYPE_LPT = 1,
    PORT_TYPE_USB = 2,
    PORT_TYPE_NETWORK = 3,
    PORT_TYPE_BLUETOOTH_MS = 4,        // Bluetooth through the system's own stack
    PORT_TYPE_BLUETOOTH_WIDCOMM = 5,   // Bluetooth through the WIDCOMM stack
    PORT_TYPE_1394 = 6,
};

// The two ways of reaching a printer that the factory can build.
enum DeviceKind {
    DEVICE_KIND_DEVICEID = 1,  // over the port, with the IEEE 1284 device id and the printer's language
    DEVICE_KIND_KVO = 2,       // through the maker's management-protocol library
};

// A text handed to a record: a null pointer counts as an empty text.
struct RecordText {
    RecordText(const char* text) : value(text != nullptr ? text : "") {}
    RecordText(std::string text) : value(std::move(text)) {}
    std::string value;
};

// One pen or ink supply as the printer reports it.
class CPenSupply {
public:
    CPenSupply(int status, int colorMask, int level, int counterValue, RecordText penId,
               RecordText text1, RecordText text2, RecordText text3, BYTE flag1, BYTE flag2,
               BYTE flag3, BYTE flag4, int value1, int value2, int value3, int value4, int value5,
               int value6, int reserved1, int reserved2);
    CPenSupply(const CPenSupply&) = default;
    CPenSupply& operator=(const CPenSupply&) = default;
    virtual ~CPenSupply() = default;

    // The level the status allows: a supply that is out or missing counts as empty, one that is
    // low counts as low even when its gauge says otherwise.
    BYTE GetEffectiveLevel() const;

    bool operator==(const CPenSupply&) const = default;

    int status;     // 0 to 10
    int colorMask;  // colour bits of the pen
    BYTE level;     // percent; the low 8 bits of what the printer reported
    std::string penId;
    std::string text1;
    std::string text2;
    std::string text3;
    int counterValue;
    BYTE flag1;
    BYTE flag2;
    BYTE flag3;
    BYTE flag4;
    int value1;
    int value2;
    int value3;
    int value4;
    int value5;
    int value6;
    int reserved1;
    int reserved2;
};

// One printhead: its condition (0 good, 1 monitor, 2 and 3 replace, 4 missing) and colours.
class CPrintHead {
public:
    CPrintHead(int state_, int colorMask_) : state(state_), colorMask(colorMask_) {}
    CPrintHead(const CPrintHead&) = default;
    CPrintHead& operator=(const CPrintHead&) = default;
    virtual ~CPrintHead() = default;

    int state;
    int colorMask;
};

// One EPR entry of the management route.
class CEPRInfo {
public:
    CEPRInfo(int kind_, int value_, int state_, int count_)
        : value(value_), kind(kind_), state(state_), count(count_) {}
    CEPRInfo(const CEPRInfo&) = default;
    CEPRInfo& operator=(const CEPRInfo&) = default;
    virtual ~CEPRInfo() = default;

    int value;
    int kind;
    int state;
    int count;
};

// What the Bluetooth query answers; the caller hands it in empty.
struct BluetoothInfo {
    std::string name;
    std::string address;  // twelve upper-case hexadecimal digits in pairs joined by ':'
    BYTE flag1 = 0;
    BYTE flag2 = 0;
};

// Sets the two flags from the printer's Bluetooth code byte (its low 8 bits); codes outside the
// known ones leave flag2 as it was.
void SetBluetoothFlags(BluetoothInfo& info, int code);

// One printer, reached by one route. Every operation answers true when the value was read, the
// request accepted or the list filled, and false when the route does not offer it, the link
// failed or the printer refused; a failed read leaves the out value as it was. GetValueE alone
// answers the management status. A list operation empties the list before it fills it; a null
// list answers false. The slot order is part of the interface.
class ADevice {
public:
    virtual ~ADevice() = default;
    virtual bool GetModelName(std::string& text) = 0;
    virtual bool GetProductNumber(std::string& text) = 0;
    virtual bool GetSerialNumber(std::string& text) = 0;
    virtual bool GetValueA(int& value) = 0;
    virtual bool GetValueB(int& value) = 0;
    virtual bool GetValueC(int& value) = 0;
    virtual bool GetSettingA(int& value) = 0;
    virtual bool SetSettingA(int value) = 0;
    virtual bool PrintAlignmentPage() = 0;
    virtual bool RequestService1100() = 0;
    virtual bool RequestService1152() = 0;
    virtual bool GetValueD(int& value) = 0;
    virtual int GetValueE(int& value) = 0;
    virtual bool SetValueD() = 0;
    virtual bool SendAlignmentValues(const int* values, int count, int pattern) = 0;
    virtual bool Clean(int levelCode) = 0;  // level code 1 to 3
    virtual bool PrintConfigurationPage() = 0;
    virtual bool PrintColorCalibrationPage() = 0;
    virtual bool SetColorCalibration(int value) = 0;
    virtual bool SetValueTable(const int* values) = 0;  // six values
    virtual bool SetSettingB(int value) = 0;
    virtual bool PrintValidationPage() = 0;
    virtual bool RequestService259() = 0;
    virtual bool RequestService4() = 0;
    virtual bool SetSettingC(int value) = 0;
    virtual bool GetCleanLevel(int& value) = 0;
    virtual bool PrintWirelessTestPage() = 0;
    virtual bool RequestService262() = 0;
    virtual bool RequestService263() = 0;
    virtual bool ClearSettingD() = 0;
    virtual bool GetValueF(int& value) = 0;
    virtual bool SetSettingE(int value) = 0;
    virtual bool RequestService1408() = 0;
    // flags: 1 the status, 2 the colour mask, 4 the level, 8/0x10/0x20 the values and texts.
    virtual bool GetPenSupplies(std::vector<CPenSupply>* list, int flags) = 0;
    virtual bool GetBluetoothInfo(BluetoothInfo& info) = 0;
    virtual bool SetBluetoothName(const char* text, int code) = 0;
    virtual bool SendBluetoothCommand() = 0;
    virtual bool SetBluetoothText(const char* text) = 0;
    virtual bool GetSettingF(int& value) = 0;
    virtual bool SetSettingF(int value) = 0;
    virtual bool GetSettingG(int& value) = 0;
    virtual bool SetSettingG(int value) = 0;
    virtual bool GetPrintheads(std::vector<CPrintHead>* list) = 0;
    virtual bool GetValueG(int& value) = 0;
    virtual bool GetSettingH(int& value) = 0;
    virtual bool SetSettingH(int value) = 0;
    virtual bool GetValueH(int& value) = 0;
    virtual bool GetValueI(int& value) = 0;
    virtual bool GetFirmwareVersion(std::string& text) = 0;
    virtual bool GetDateCode(std::string& text) = 0;
    virtual bool GetDuplexerState(int& value) = 0;
    virtual bool GetTrayLock(int& value) = 0;
    virtual bool GetDefaultTray(int& value) = 0;
    virtual bool SetTrayLock(int value) = 0;
    virtual bool SetDefaultTray(int value) = 0;
    virtual bool RequestService(int code) = 0;
    virtual bool GetEPRInfo(std::vector<CEPRInfo>* list) = 0;
    virtual bool RequestLangService() { return false; }
    virtual bool IsVRYLanguage() { return false; }
};

// What a device kind needs besides the printer: the device-id kind whether to read its
// counters from the spooler's printer data, the management kind its library's file name.
struct DeviceOptions {
    bool useRegistryCounters = false;
    const char* libraryName = nullptr;  // null or empty: the maker's default library
};

// Makes a device object of `kind` for the printer queue `printerName`; null for an unknown kind.
// `cancelEvent` is an event handle, or INVALID_HANDLE_VALUE for none.
ADevice* CreateDevice(int kind, const char* printerName, int portType,
                      const DeviceOptions& options, HANDLE cancelEvent);
// Releases a device object that CreateDevice made; null is ignored.
void DestroyDevice(ADevice* device);
