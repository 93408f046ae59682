// The host application's interface, as the host hands it to the plug-in's entry points. The
// plug-in never owns or frees it. Its slots keep the host's order; two are kept only as
// placeholders. Strings are 8-bit in the system code page; sizes are in bytes.
#pragma once

#include "win/types.h"

// The reach answers: a section served through the printer's own device id, or through the
// management library.
inline constexpr int kReachThroughDeviceId = 1;
inline constexpr int kReachThroughLibrary = 2;

class AWorkbayHost {
public:
    virtual ~AWorkbayHost() = default;
    virtual const char* GetPrinterName() = 0;
    virtual const char* GetPortName() = 0;
    // The PortType code 0-6 of the printer's port; 3 is a network port.
    virtual int GetPortType() = 0;
    // The HKLM key of the product's installation (holds "USTInstall").
    virtual const char* GetProductKey() = 0;
    virtual const char* GetConfigFile() = 0;
    // The configuration section with "KVOLibrary" and "UseRegistryCounters".
    virtual const char* GetDeviceSection() = 0;
    // 2: the section's device is reached through the management-protocol library.
    virtual int QueryReach(const char* section, const char* configFile) = 0;
    // Copies the value or the default into buffer; non-zero when a value was copied.
    virtual int ReadString(const char* section, const char* key, const char* defaultValue,
                           char* buffer, int size, const char* configFile) = 0;
    virtual int ReadInt(const char* section, const char* key, int defaultValue,
                        const char* configFile) = 0;
    virtual void Reserved11() = 0;
    // A bitmap the caller owns, or null for no picture.
    virtual HBITMAP ReadBitmap(const char* section, const char* key, const char* configFile) = 0;
    virtual void Reserved13() = 0;
    // A display string; no default: the buffer is left as the caller cleared it when absent.
    virtual void ReadDisplayString(const char* section, const char* key, char* buffer, int size,
                                   const char* configFile) = 0;
    // Non-zero when the key names resource *id in the module at path.
    virtual int ReadResourceRef(const char* section, const char* key, const char* configFile,
                                char* path, int size, int* id) = 0;
};
