// Device objects from the host's settings.
#include "plugin/host_device.h"

#include <cstring>

namespace {
constexpr int kReachManagementLibrary = 2;
}

ADevice* CreateHostDevice(AWorkbayHost* host, const char* section) {
    if (host == nullptr) return nullptr;
    const char* deviceSection = host->GetDeviceSection();
    const char* configFile = host->GetConfigFile();
    const char* printerName = host->GetPrinterName();
    const int portType = host->GetPortType();
    DeviceOptions options;
    char libraryName[260];
    if (host->QueryReach(section, configFile) == kReachManagementLibrary) {
        std::memset(libraryName, 0, sizeof libraryName);
        host->ReadString(deviceSection, "KVOLibrary", "", libraryName, sizeof libraryName,
                         configFile);
        options.libraryName = libraryName;
        return CreateDevice(DEVICE_KIND_KVO, printerName, portType, options,
                            INVALID_HANDLE_VALUE);
    }
    options.useRegistryCounters =
        host->ReadInt(deviceSection, "UseRegistryCounters", 0, configFile) != 0;
    return CreateDevice(DEVICE_KIND_DEVICEID, printerName, portType, options,
                        INVALID_HANDLE_VALUE);
}

void DestroyHostDevice(ADevice* device) {
    if (device != nullptr) DestroyDevice(device);
}

bool ReadHostProductNumber(AWorkbayHost* host, const char* section, std::string& productNumber) {
    ADevice* device = CreateHostDevice(host, section);
    const bool read = device != nullptr && device->GetProductNumber(productNumber);
    DestroyHostDevice(device);
    return read;
}
