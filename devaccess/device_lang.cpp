#include "devaccess/device_lang.h"

#include <new>

#include "devaccess/device_id.h"
#include "devaccess/device_lang_pcl.h"
#include "devaccess/device_lang_vry.h"

ADeviceLang* CreateDeviceLang(ADevicePort* port) {
    if (port == nullptr) return nullptr;
    // The tokens count wherever they stand in the value, and PCL wins over VRY.
    const std::string commandSet = ReadCommandSet(port);
    if (CommandSetNames(commandSet, "PCL")) return new (std::nothrow) CDeviceLangPCL(port);
    if (CommandSetIsVry(commandSet)) return new (std::nothrow) CDeviceLangVRY(port);
    return nullptr;
}

void DestroyDeviceLang(ADeviceLang* lang) { delete lang; }
