// Free functions over the print spooler, the registry and the device-setup services: port type
// names, the idle test, raw print jobs, printer, port and monitor lookups, the host address of a
// network port, the device path of a USB printer, text conversions and hexadecimal digits.
// Lookups answer an empty text, tests and jobs false, on every failure.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

// PortType codes and their names ("Unknown", "LPT", "USB", "Network", "BluetoothMS",
// "BluetoothWidcomm", "1394"): the code of a name (letter case aside), 0 for none.
int PortTypeFromName(const char* name);
// The name of a code; codes outside the table are "Unknown".
const char* PortTypeName(int code);

// True when the printer's queue holds no job: one test, no waiting.
bool IsPrinterIdle(HANDLE printer);
bool IsPrinterIdleByName(const char* printerName);

// One raw spooler document on a printer handle that the caller owns.
class CPrinterJob {
public:
    CPrinterJob() = default;
    CPrinterJob(const CPrinterJob&) = delete;
    CPrinterJob& operator=(const CPrinterJob&) = delete;
    // Ends an open page and an open document.
    virtual ~CPrinterJob();

    bool StartDoc(HANDLE printer, const char* documentName, const char* outputFile,
                  const char* datatype);
    bool StartPage();
    // True only when every byte was written.
    bool Write(const void* bytes, DWORD length);
    bool EndPage();
    bool EndDoc();

private:
    HANDLE printer_ = nullptr;  // of the open document; none while no document is open
    bool pageOpen_ = false;
};

// One raw document of one page and one write; true when all the bytes were written. The
// printer handle stays open. `documentName` may be null.
bool SendRawJob(HANDLE printer, const void* bytes, DWORD length, const char* documentName);
// The same on a printer opened by name, with the document name "Test Page".
bool SendRawJobByName(const char* printerName, const void* bytes, DWORD length);

// The printer's port name.
std::string GetPrinterPort(const char* printerName);
// The first printer whose port field is `portName`.
std::string GetPrinterByPort(const char* portName);
// The monitor serving a port.
std::string GetPortMonitor(const char* portName);
// The driver file of a monitor, named by its name or by its driver file.
std::string GetMonitorDriver(const char* monitorOrDriver);
// The driver file of the monitor serving a port.
std::string GetPortMonitorDriver(const char* portName);
// The monitor whose driver file is `driver`.
std::string GetMonitorByDriver(const char* driver);
// The registry key of the monitor whose driver file is `driver`.
std::string GetMonitorRegistryKey(const char* driver);
// The host name or address behind a network port.
std::string GetPortHostAddress(const char* portName);
// The device path to open for a port: the port itself for LPT, the USB printer interface that
// serves the port for USB and Bluetooth on the system's stack, nothing for other types.
std::string GetDevicePath(const char* portName, int portType);
// The name of the printer's driver.
std::string GetPrinterDriverName(const char* printerName);
// The port type a port-type configuration file gives a port, 0 when none does.
int GetPortTypeFromIni(const char* portName, const char* filePath);

// The first job of a printer's queue: a Win32 error code, 0 when `printer` is open for
// administration and `jobRecord` holds the job's JOB_INFO_2A.
DWORD OpenFirstQueuedJob(const char* printerName, HANDLE* printer, std::vector<BYTE>* jobRecord);
// Cancels the first job of a printer's queue; ERROR_PRINT_CANCELLED when there is none.
DWORD CancelFirstQueuedJob(const char* printerName);

// The full file path of a module.
std::string GetModuleFilePath(HMODULE module);
// Everything before the last '\' or '/'; empty when there is none.
std::string GetDirectoryPart(const char* path);

bool WideToNarrow(const WCHAR* wide, std::string* narrow, UINT codePage, DWORD flags);
bool NarrowToWide(const char* narrow, std::u16string* wide, UINT codePage, DWORD flags);

// Compares the first `count` characters of two texts, letter case aside.
int CompareFirstIgnoringCase(const char* a, const char* b, std::size_t count);
std::string EmptyText();

// 0-9 for '0'-'9', 10-15 for 'A'-'F' and 'a'-'f', 0 for anything else.
int HexDigitValue(char c);
// '0'-'9' for 0-9, 'A'-'F' for 10-15, NUL for anything else.
char HexDigitChar(int value);
// The value of the first `length` hexadecimal digits of `text` (-1: the whole text); a non-hex
// character counts as 0, the value keeps the last eight digits. Stops at the text's NUL whatever
// `length` says.
DWORD ParseHex(const char* text, int length);
