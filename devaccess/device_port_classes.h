// The three kinds of printer port behind ADevicePort; CreateDevicePort picks one.
#pragma once

#include <string>

#include "devaccess/device_port.h"

// Writes to the printer's device path itself: parallel ports and USB printer interfaces.
class CDevicePortDirect final : public ADevicePort {
public:
    CDevicePortDirect(const char* printerName, const char* devicePath, int portType);
    ~CDevicePortDirect() override;
    CDevicePortDirect(const CDevicePortDirect&) = delete;
    CDevicePortDirect& operator=(const CDevicePortDirect&) = delete;

    bool Open() override;
    bool Close() override;
    bool ReadDeviceId(std::string& text, unsigned maxLength) override;
    bool Read(void* buffer, DWORD* length) override;
    bool Write(const void* bytes, DWORD length) override;

private:
    std::string printerName_;
    std::string devicePath_;
    int portType_;
    HANDLE device_ = INVALID_HANDLE_VALUE;
    bool closedBefore_ = false;
    DWORD lastCloseTick_ = 0;
};

// Frames its traffic with SCSI pass-through requests: IEEE 1394 printers.
class CDevicePort1394 final : public ADevicePort {
public:
    CDevicePort1394(const char* printerName, const char* devicePath);
    ~CDevicePort1394() override;
    CDevicePort1394(const CDevicePort1394&) = delete;
    CDevicePort1394& operator=(const CDevicePort1394&) = delete;

    bool Open() override;
    bool Close() override;
    bool ReadDeviceId(std::string& text, unsigned maxLength) override;
    bool Read(void* buffer, DWORD* length) override;
    bool Write(const void* bytes, DWORD length) override;

private:
    std::string printerName_;
    std::string devicePath_;
    HANDLE device_ = INVALID_HANDLE_VALUE;
};

class ADeviceIdSrc;

// Sends each write as a raw spooler job and reads the device id from its id source.
class CDevicePortSpooler final : public ADevicePort {
public:
    // Takes ownership of `source` (may be null).
    CDevicePortSpooler(const char* printerName, ADeviceIdSrc* source);
    ~CDevicePortSpooler() override;
    CDevicePortSpooler(const CDevicePortSpooler&) = delete;
    CDevicePortSpooler& operator=(const CDevicePortSpooler&) = delete;

    bool Open() override;
    bool Close() override;
    bool ReadDeviceId(std::string& text, unsigned maxLength) override;
    bool Read(void* buffer, DWORD* length) override;
    bool Write(const void* bytes, DWORD length) override;

private:
    std::string printerName_;
    ADeviceIdSrc* source_;
    HANDLE printer_ = nullptr;
    // A command of several writes tests the queue before its first write only: its own jobs
    // must not make it refuse the rest of it.
    bool wroteSinceOpen_ = false;
};
