// Device objects from the host's settings.
#include "plugin/host_device.h"

#include <cstring>

#include "plugin/ui_helpers.h"
#include "res/resource.h"
#include "win/user32/message_box.h"

ADevice* CreateHostDevice(AWorkbayHost* host, const char* section) {
    if (host == nullptr) return nullptr;
    const char* configFile = host->GetConfigFile();
    // `section` only chooses the route; the settings of either route come from the host's device
    // section.
    if (host->QueryReach(section, configFile) != kReachThroughLibrary)
        return CreateHostDeviceIdDevice(host);
    char libraryName[260];
    std::memset(libraryName, 0, sizeof libraryName);
    // The default is empty, and no library name is substituted here: an unset KVOLibrary goes on
    // to CreateDevice as it is.
    host->ReadString(host->GetDeviceSection(), "KVOLibrary", "", libraryName, sizeof libraryName,
                     configFile);
    DeviceOptions options;
    options.libraryName = libraryName;
    return CreateDevice(DEVICE_KIND_KVO, host->GetPrinterName(), host->GetPortType(), options,
                        INVALID_HANDLE_VALUE);
}

ADevice* CreateHostDeviceIdDevice(AWorkbayHost* host) {
    if (host == nullptr) return nullptr;
    DeviceOptions options;
    const int registryCounters =
        host->ReadInt(host->GetDeviceSection(), "UseRegistryCounters", 0, host->GetConfigFile());
    // A number other than 0 turns the option on, and an absent key counts as 0.
    options.useRegistryCounters = registryCounters != 0;
    return CreateDevice(DEVICE_KIND_DEVICEID, host->GetPrinterName(), host->GetPortType(), options,
                        INVALID_HANDLE_VALUE);
}

void DestroyHostDevice(ADevice* device) {
    if (device != nullptr) DestroyDevice(device);
}

bool ReadHostProductNumber(AWorkbayHost* host, const char* section, std::string& productNumber) {
    ADevice* device = CreateHostDevice(host, section);
    // The null test comes first because CreateHostDevice gives null without a host;
    // `productNumber` is then left untouched.
    const bool read = device != nullptr && device->GetProductNumber(productNumber);
    // Runs on success and failure alike, since null is accepted; the text is already in the
    // caller's string by then.
    DestroyHostDevice(device);
    return read;
}

void ShowPrinterMessage(AWorkbayHost* host, UINT textId) {
    ShowMessage(nullptr, textId, host->GetPrinterName(), MB_OK);
}

UINT NotAnsweringMessage(int reach) {
    return reach == kReachThroughLibrary ? IDS_NO_TWO_WAY_LINK : IDS_NOT_USB_OR_WIRELESS;
}

void ShowPrinterNotAnswering(AWorkbayHost* host, const char* section) {
    // The reach is queried anew here, so the message follows the answer at this moment. The host
    // is used without a null test, so the caller must have one.
    ShowPrinterMessage(host, NotAnsweringMessage(host->QueryReach(section, host->GetConfigFile())));
}
