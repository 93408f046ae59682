// The printer's IEEE 1284 device id: one text of "key:value;" fields and a getter per key.
#pragma once

#include <string>

class ADevicePort;

class ADeviceId {
public:
    virtual ~ADeviceId() = default;
    virtual std::string GetManufacturer() const = 0;  // "MFG"
    virtual std::string GetModel() const = 0;         // "MDL"
    virtual std::string GetCommandSet() const = 0;    // "CMD"
    virtual std::string GetClass() const = 0;         // "CLS"
    virtual std::string GetDescription() const = 0;   // "DES"
    virtual std::string GetSerialNumber() const = 0;  // "SN"
    virtual std::string GetStatus() const = 0;        // "S"
    virtual std::string GetCounter() const = 0;       // "CTR"
    virtual std::string GetFeatures() const = 0;      // "Z"
    virtual std::string GetBluetooth() const = 0;     // "BT"
    // The value of `key`: a field counts only at the start of the text or right after a
    // terminator; keys match exactly. Empty when the key is absent.
    virtual std::string GetValue(const char* key, char separator, char terminator) const = 0;
};

class CDeviceId final : public ADeviceId {
public:
    explicit CDeviceId(std::string text);
    std::string GetManufacturer() const override { return GetValue("MFG", ':', ';'); }
    std::string GetModel() const override { return GetValue("MDL", ':', ';'); }
    std::string GetCommandSet() const override { return GetValue("CMD", ':', ';'); }
    std::string GetClass() const override { return GetValue("CLS", ':', ';'); }
    std::string GetDescription() const override { return GetValue("DES", ':', ';'); }
    std::string GetSerialNumber() const override { return GetValue("SN", ':', ';'); }
    std::string GetStatus() const override { return GetValue("S", ':', ';'); }
    std::string GetCounter() const override { return GetValue("CTR", ':', ';'); }
    std::string GetFeatures() const override { return GetValue("Z", ':', ';'); }
    std::string GetBluetooth() const override { return GetValue("BT", ':', ';'); }
    std::string GetValue(const char* key, char separator, char terminator) const override;

private:
    std::string text_;
    // Whether every byte is below 0x80: then no byte can lead or trail a double-byte character in
    // any code page, and a field's ends are found by byte search without asking the code page.
    bool ascii_;
};

// The longest device id a port is asked for.
inline constexpr unsigned DEVICE_ID_MAX_LENGTH = 1024;

// None for a missing or empty text.
ADeviceId* CreateDeviceId(const char* text);
// Reads the device id through the port afresh; none when the port gives no text.
ADeviceId* ReadDeviceId(ADevicePort* port);
void DestroyDeviceId(ADeviceId* id);

// The "CMD" value of the device id read through the port; empty when none can be read.
std::string ReadCommandSet(ADevicePort* port);
// Whether a command set names `token` ("PCL", "VRY", "DYN") anywhere in it.
bool CommandSetNames(const std::string& commandSet, const char* token);
// Whether a printer of this command set speaks VRY: it names VRY and not PCL, which wins.
bool CommandSetIsVry(const std::string& commandSet);
