// The device factory: the one place that makes and releases device objects.
#include <new>

#include "devaccess/device.h"
#include "devaccess/device_deviceid.h"
#include "devaccess/kvo_device.h"

// Returns null for an unknown kind or when memory for the object runs out, so callers must check.
// Only the KVO device uses the library name, and only the device-id one the registry option.
ADevice* CreateDevice(int kind, const char* printerName, int portType,
                      const DeviceOptions& options, HANDLE cancelEvent) {
    switch (kind) {
        case DEVICE_KIND_DEVICEID:
            return new (std::nothrow) CDeviceDeviceId(printerName, portType,
                                                      options.useRegistryCounters, cancelEvent);
        case DEVICE_KIND_KVO:
            return new (std::nothrow) CDeviceKvo(printerName, portType, options.libraryName,
                                                 cancelEvent);
        default:
            return nullptr;
    }
}

// Accepts null, and deletes through the base class's virtual destructor.
void DestroyDevice(ADevice* device) { delete device; }
