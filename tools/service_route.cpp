#include "tools/service_route.h"

#include "devaccess/device_lang.h"
#include "devaccess/device_port.h"
#include "plugin/workbay_host.h"
#include "tools/service_jobs.h"

bool ReachedThroughLibrary(AWorkbayHost* host, const char* section) {
    return host != nullptr && host->QueryReach(section, host->GetConfigFile()) == kReachThroughLibrary;
}

bool PrinterSpeaksVry(AWorkbayHost* host) {
    if (host == nullptr) return false;
    ADevicePort* port = CreateDevicePort(host->GetPrinterName(), host->GetPortType());
    ADeviceLang* lang = CreateDeviceLang(port);
    const bool vry = lang != nullptr && lang->IsVRYLanguage();
    DestroyDeviceLang(lang);
    DestroyDevicePort(port);
    return vry;
}

bool SendRequestJob(AWorkbayHost* host, KvoOid oid, int value, int valueType) {
    if (host == nullptr) return false;
    const char* printer = host->GetPrinterName();
    return SendKvoIntRequestJob(oid, value, valueType,
                                CreateDevicePort(printer, host->GetPortType()), printer);
}
