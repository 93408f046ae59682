#include "devaccess/device_lang.h"

#include <new>

#include "devaccess/device_id.h"
#include "devaccess/device_lang_pcl.h"
#include "devaccess/device_lang_vry.h"

ADeviceLang* CreateDeviceLang(ADevicePort* port) {
    if (port == nullptr) return nullptr;
    ADeviceId* id = ReadDeviceId(port);
    if (id == nullptr) return nullptr;
    const std::string commandSet = id->GetCommandSet();
    DestroyDeviceId(id);
    // The tokens count wherever they stand in the value, and PCL wins over VRY.
    if (commandSet.find("PCL") != std::string::npos) return new (std::nothrow) CDeviceLangPCL(port);
    if (commandSet.find("VRY") != std::string::npos) return new (std::nothrow) CDeviceLangVRY(port);
    return nullptr;
}

void DestroyDeviceLang(ADeviceLang* lang) { delete lang; }
