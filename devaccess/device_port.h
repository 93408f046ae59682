// The byte channel to one printer: through its device path, through IEEE 1394 pass-through, or
// through the spooler; each writes only while the printer's queue is empty.
#pragma once

#include <string>

#include "win/types.h"

class ADeviceIdSrc;

class ADevicePort {
public:
    virtual ~ADevicePort() = default;
    virtual bool Open() = 0;
    virtual bool Close() = 0;
    // The printer's device id, at most `maxLength` bytes; false when none was read or it is empty.
    virtual bool ReadDeviceId(std::string& text, unsigned maxLength) = 0;
    // Reads up to `length` bytes; `length` then holds the count read.
    virtual bool Read(void* buffer, DWORD* length) = 0;
    // True only when every byte was written.
    virtual bool Write(const void* bytes, DWORD length) = 0;
};

// None when the printer's port cannot be read.
ADevicePort* CreateDevicePort(const char* printerName, int portType);
void DestroyDevicePort(ADevicePort* port);
