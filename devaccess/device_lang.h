// The command writer of the device-id route: each maintenance command and setting that the
// device-id device forwards, written in the printer's own language (PCL or VRY).
#pragma once

class ADevicePort;

class ADeviceLang {
public:
    virtual ~ADeviceLang() = default;
    virtual bool SetSettingA(int value) = 0;
    virtual bool PrintAlignmentPage() = 0;
    virtual bool RequestService1100() = 0;
    virtual bool SetValueD() = 0;
    virtual bool SendAlignmentValues(const int* values, int count, int pattern) = 0;
    virtual bool Clean(int levelCode) = 0;
    virtual bool PrintConfigurationPage() = 0;
    virtual bool PrintColorCalibrationPage() = 0;
    virtual bool SetColorCalibration(int value) = 0;
    virtual bool SetValueTable(const int* values) = 0;
    virtual bool SetSettingB(int value) = 0;
    virtual bool PrintValidationPage() = 0;
    virtual bool RequestService259() = 0;
    virtual bool SetBluetoothName(const char* text, int code) = 0;
    virtual bool SendBluetoothCommand() = 0;
    virtual bool SetBluetoothText(const char* text) = 0;
    virtual bool SetSettingF(int value) = 0;
    virtual bool SetSettingG(int value) = 0;
    virtual bool RequestLangService() { return false; }
    virtual bool IsVRYLanguage() { return false; }
    virtual bool RequestService4() = 0;
    virtual bool SetSettingH(int value) = 0;
    virtual bool SetSettingC(int value) = 0;
    virtual bool PrintWirelessTestPage() = 0;
    virtual bool RequestService262() = 0;
    virtual bool RequestService263() = 0;
    virtual bool ClearSettingD() = 0;
    virtual bool RequestService1152() = 0;
    virtual bool SetSettingE(int value) = 0;
    virtual bool RequestService1408() = 0;
};

// The writer that the printer's "CMD" value asks for: PCL when it names PCL, else VRY when it
// names VRY, else none. Reads the device id through the port.
ADeviceLang* CreateDeviceLang(ADevicePort* port);
void DestroyDeviceLang(ADeviceLang* lang);
