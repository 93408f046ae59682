// The device object of printers that the host reaches through the management-protocol library:
// every operation is one or a few reads or writes of management objects.
#pragma once

#include <string>
#include <vector>

#include "devaccess/device.h"
#include "devaccess/kvo_client.h"

// Texts the printer reports are read with at most this many bytes.
inline constexpr DWORD KVO_TEXT_ROOM = 1024;

class CDeviceKvo : public ADevice {
public:
    // `libraryName` null or empty: the maker's default library. `cancelEvent`: an event handle,
    // or INVALID_HANDLE_VALUE for none. Nothing is loaded or opened yet.
    CDeviceKvo(const char* printerName, int portType, const char* libraryName, HANDLE cancelEvent);
    ~CDeviceKvo() override = default;

    // Loads the library and opens a session to the printer's port, or to the host address of a
    // network port; any failure is KVO_E_CONNECTION.
    KvoStatus Connect();
    bool IsConnected() const { return connected_; }

    // Requests through the client, connecting first when needed; a signalled cancel event
    // answers KVO_E_CONNECTION without reaching the printer.
    KvoStatus GetString(KvoOid oid, std::string* out, WORD* prefix, DWORD maxLength);
    KvoStatus SetString(KvoOid oid, const char* text, WORD prefix);
    KvoStatus GetInt(KvoOid oid, int* out, BYTE* valueType);
    KvoStatus SetInt(KvoOid oid, int value, BYTE valueType);
    // Tries the identifiers in order and stops at the first that answers; a lost connection ends
    // the search. Otherwise the status of the last attempt (0 for none).
    KvoStatus GetIntAny(const KvoOid* oids, int count, int* out, BYTE* valueType);
    KvoStatus GetStringAny(const KvoOid* oids, int count, std::string* out, WORD* prefix,
                           DWORD maxLength);

    bool GetModelName(std::string& text) override;
    bool GetProductNumber(std::string& text) override;
    bool GetSerialNumber(std::string& text) override;
    bool GetValueA(int& value) override;
    bool GetValueB(int& value) override;
    bool GetValueC(int& value) override;
    bool GetSettingA(int& value) override;
    bool SetSettingA(int value) override;
    bool PrintAlignmentPage() override;
    bool RequestService1100() override;
    bool RequestService1152() override;
    bool GetValueD(int& value) override;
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
    bool GetCleanLevel(int& value) override;
    bool PrintWirelessTestPage() override;
    bool RequestService262() override;
    bool RequestService263() override;
    bool ClearSettingD() override;
    bool GetValueF(int& value) override;
    bool SetSettingE(int value) override;
    bool RequestService1408() override;
    bool GetPenSupplies(std::vector<CPenSupply>* list, int flags) override;
    bool GetBluetoothInfo(BluetoothInfo& info) override;
    bool SetBluetoothName(const char* text, int code) override;
    bool SendBluetoothCommand() override;
    bool SetBluetoothText(const char* text) override;
    bool GetSettingF(int& value) override;
    bool SetSettingF(int value) override;
    bool GetSettingG(int& value) override;
    bool SetSettingG(int value) override;
    bool GetPrintheads(std::vector<CPrintHead>* list) override;
    bool GetValueG(int& value) override;
    bool GetSettingH(int& value) override;
    bool SetSettingH(int value) override;
    bool GetValueH(int& value) override;
    bool GetValueI(int& value) override;
    bool GetFirmwareVersion(std::string& text) override;
    bool GetDateCode(std::string& text) override;
    bool GetDuplexerState(int& value) override;
    bool GetTrayLock(int& value) override;
    bool GetDefaultTray(int& value) override;
    bool SetTrayLock(int value) override;
    bool SetDefaultTray(int value) override;
    bool RequestService(int code) override;
    // By the command set of the device id the library reads; false when it cannot be read.
    bool IsVRYLanguage() override;
    bool GetEPRInfo(std::vector<CEPRInfo>* list) override;

private:
    // Connects when needed and tests the cancel event: what every request does first.
    KvoStatus BeginRequest();
    bool IsCancelled() const;
    bool ReadText(KvoOid oid, std::string& text);
    bool ReadInt(KvoOid oid, int& value);
    bool WriteInt(KvoOid oid, int value, BYTE valueType);

    std::string printerName_;
    std::string libraryName_;
    int portType_;
    bool connected_ = false;
    CKvoDevice client_;
    HANDLE cancelEvent_;
};
