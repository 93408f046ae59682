// The VRY command writer: the commands the VRY packet language can express, each command's
// packets written through the port in one write; the others answer false and send nothing.
#pragma once

#include "devaccess/device_lang.h"
#include "devaccess/vry_encoding.h"

class CDeviceLangVRY final : public ADeviceLang {
public:
    explicit CDeviceLangVRY(ADevicePort* port) : port_(port) {}

    bool SetSettingA(int value) override;
    bool PrintAlignmentPage() override;
    bool RequestService1100() override;
    bool SetValueD() override { return false; }
    bool SendAlignmentValues(const int* values, int count, int pattern) override;
    bool Clean(int levelCode) override;
    bool PrintConfigurationPage() override;
    bool PrintColorCalibrationPage() override { return false; }
    bool SetColorCalibration(int) override { return false; }
    bool SetValueTable(const int*) override { return false; }
    bool SetSettingB(int value) override;
    bool PrintValidationPage() override;
    bool RequestService259() override { return false; }
    bool SetBluetoothName(const char*, int) override { return false; }
    bool SendBluetoothCommand() override { return false; }
    bool SetBluetoothText(const char*) override { return false; }
    bool SetSettingF(int) override { return false; }
    bool SetSettingG(int) override { return false; }
    bool RequestLangService() override;
    bool IsVRYLanguage() override { return true; }
    bool RequestService4() override;
    bool SetSettingH(int) override { return false; }
    bool SetSettingC(int) override { return false; }
    bool PrintWirelessTestPage() override { return false; }
    bool RequestService262() override { return false; }
    bool RequestService263() override { return false; }
    bool ClearSettingD() override { return false; }
    bool RequestService1152() override;
    bool SetSettingE(int) override { return false; }
    bool RequestService1408() override { return false; }

    // One alignment-data packet for selectors 1 to 7, carrying as many values as the selector
    // asks for; false for another selector or fewer values than that.
    bool SendAlignmentData(const int* values, int count, int selector);

private:
    bool SendPacket(unsigned char kind, unsigned char code, unsigned char d0, unsigned char d1,
                    unsigned char d2, unsigned char d3);
    bool PrintPage(unsigned char page);
    // Opens the port, writes every packet of the command in one write and closes it again.
    bool WriteCommand(const ByteVector& packets);

    ADevicePort* port_;  // the device's, not ours
};
