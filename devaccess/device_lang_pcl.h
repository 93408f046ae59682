// The PCL command writer: management requests wrapped in PCL escapes, and alignment values as PCL
// alignment records, each request written through the port in one write.
#pragma once

#include <cstddef>

#include "devaccess/device_lang.h"

class CDeviceLangPCL final : public ADeviceLang {
public:
    explicit CDeviceLangPCL(ADevicePort* port) : port_(port) {}

    bool SetSettingA(int value) override;
    bool PrintAlignmentPage() override;
    bool RequestService1100() override;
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
    bool SetBluetoothName(const char* text, int code) override;
    bool SendBluetoothCommand() override;
    bool SetBluetoothText(const char* text) override;
    bool SetSettingF(int value) override;
    bool SetSettingG(int value) override;
    bool RequestService4() override;
    bool SetSettingH(int value) override;
    bool SetSettingC(int value) override;
    bool PrintWirelessTestPage() override;
    bool RequestService262() override;
    bool RequestService263() override;
    bool ClearSettingD() override;
    bool RequestService1152() override;
    bool SetSettingE(int value) override;
    bool RequestService1408() override;

    // One management request, opened, written and closed on the port.
    bool SendKvoRequest(const char* oid, const void* value, std::size_t valueLength, int valueType);
    bool SendKvoIntRequest(const char* oid, int value, int valueType);
    bool SendKvoStringRequest(const char* oid, const char* text, unsigned short prefix);

private:
    bool RequestService(int service);

    ADevicePort* port_;  // the device's, not ours
};
