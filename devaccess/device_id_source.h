// Where a spooler port reads the printer's device id from, by port type: the parallel or USB
// device, the management-protocol library, IEEE 1394 pass-through, or the WIDCOMM Bluetooth
// library.
#pragma once

#include <string>

#include "devaccess/kvo_client.h"

class ADeviceIdSrc {
public:
    virtual ~ADeviceIdSrc() = default;
    // The device id of the printer on `portName`, at most `maxLength` bytes; empty on any failure.
    virtual std::string GetDeviceId(const char* portName, unsigned maxLength) = 0;
};

class CDeviceIdSrcLpt final : public ADeviceIdSrc {
public:
    std::string GetDeviceId(const char* portName, unsigned maxLength) override;
};

class CDeviceIdSrcUsb final : public ADeviceIdSrc {
public:
    std::string GetDeviceId(const char* portName, unsigned maxLength) override;
};

// Through a management-protocol client made for each read, always with the default library.
class CDeviceIdSrcKvo final : public ADeviceIdSrc {
public:
    std::string GetDeviceId(const char* portName, unsigned maxLength) override;
};

// Through the WIDCOMM Bluetooth library, which stays loaded until the source is destroyed.
class CDeviceIdSrcBtWdcom final : public ADeviceIdSrc {
public:
    std::string GetDeviceId(const char* portName, unsigned maxLength) override;

private:
    CLibrary library_{true};
};

class CDeviceIdSrc1394 final : public ADeviceIdSrc {
public:
    std::string GetDeviceId(const char* portName, unsigned maxLength) override;
};

// None for port type 0 and every code outside 1 to 6.
ADeviceIdSrc* CreateDeviceIdSrc(int portType);
void DestroyDeviceIdSrc(ADeviceIdSrc* source);
