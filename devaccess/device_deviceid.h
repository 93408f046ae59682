// The device of the device-id route: reads everything from the printer's IEEE 1284 device id and
// its numbered counters, and sends every command in the printer's own language (PCL or VRY).
#pragma once

#include <string>
#include <vector>

#include "devaccess/device.h"

class ADevicePort;
class ADeviceCounter;
class ADeviceLang;

class CDeviceDeviceId final : public ADevice {
public:
    CDeviceDeviceId(const char* printerName, int portType, bool useRegistryCounters,
                    HANDLE cancelEvent);
    ~CDeviceDeviceId() override;
    CDeviceDeviceId(const CDeviceDeviceId&) = delete;
    CDeviceDeviceId& operator=(const CDeviceDeviceId&) = delete;

    bool GetModelName(std::string& text) override;
    bool GetProductNumber(std::string& text) override;
    bool GetSerialNumber(std::string& text) override;
    bool GetValueA(int& value) override;
    bool GetValueB(int& value) override;
    bool GetValueC(int&) override { return false; }
    bool GetSettingA(int& value) override;
    bool SetSettingA(int value) override;
    bool PrintAlignmentPage() override;
    bool RequestService1100() override;
    bool RequestService1152() override;
    bool GetValueD(int&) override { return false; }
    int GetValueE(int& value) override;
    bool SetValueD() override;
    bool SendAlignmentValues(const int* values, int count, int pattern) override;
    bool Clean(int levelCode) override;
    bool PrintConfigurationPage() override;
    bool PrintColorCalibrationPage() override;
    bool SetColorCalibration(int value) override;
    bool SetValueTable(const int* values) override;
    bool SetSettingB(int value) override;
    bool PrintValidationPage() override;
    bool RequestService259() override;
    bool RequestService4() override;
    bool SetSettingC(int value) override;
    bool GetCleanLevel(int&) override { return false; }
    bool PrintWirelessTestPage() override;
    bool RequestService262() override;
    bool RequestService263() override;
    bool ClearSettingD() override;
    bool GetValueF(int&) override { return false; }
    bool SetSettingE(int value) override;
    bool RequestService1408() override;
    bool GetPenSupplies(std::vector<CPenSupply>* list, int flags) override;
    bool GetBluetoothInfo(BluetoothInfo& info) override;
    bool SetBluetoothName(const char* text, int code) override;
    bool SendBluetoothCommand() override;
    bool SetBluetoothText(const char* text) override;
    bool GetSettingF(int&) override { return false; }
    bool SetSettingF(int value) override;
    bool GetSettingG(int&) override { return false; }
    bool SetSettingG(int value) override;
    bool GetPrintheads(std::vector<CPrintHead>* list) override;
    bool GetValueG(int&) override { return false; }
    bool GetSettingH(int&) override { return false; }
    bool SetSettingH(int value) override;
    bool GetValueH(int&) override { return false; }
    bool GetValueI(int&) override { return false; }
    bool GetFirmwareVersion(std::string& text) override;
    bool GetDateCode(std::string& text) override;
    bool GetDuplexerState(int&) override { return false; }
    bool GetTrayLock(int&) override { return false; }
    bool GetDefaultTray(int&) override { return false; }
    bool SetTrayLock(int) override { return false; }
    bool SetDefaultTray(int) override { return false; }
    bool RequestService(int) override { return false; }
    bool GetEPRInfo(std::vector<CEPRInfo>*) override { return false; }
    bool RequestLangService() override;
    bool IsVRYLanguage() override;

private:
    // A counter's text when it is longer than `minLength` characters.
    bool ReadCounterText(WORD id, std::size_t minLength, std::string& text);

    std::string printerName_;
    ADevicePort* port_ = nullptr;
    ADeviceCounter* counter_ = nullptr;
    ADeviceLang* lang_ = nullptr;
    [[maybe_unused]] HANDLE cancelEvent_;  // kept; this route has nothing to cancel
};

// The product number from counter 249's text: its first and last two-digit groups are the first
// and last letters (01 = A, 02 = B, ...), so 03 8765 01 reads C8765A. `text` has at least 5
// characters.
std::string ProductNumberFromCounter(const std::string& text);
