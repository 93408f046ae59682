/*
 * Carries a service's request to the printer when the management library does not.
 * SendOffRouteRequest first asks, through a port made for the question, whether the printer speaks
 * VRY. If it does, the request is matched to an operation on a device-id device object; if not, it
 * becomes a spooler job. The VRY operations share one helper, which settles whether the service's
 * own device object can be used or a temporary one is needed.
 */
#include "tools/service_route.h"

#include <cstring>
#include <functional>

#include "devaccess/device_deviceid.h"
#include "devaccess/device_lang.h"
#include "devaccess/device_port.h"
#include "plugin/host_device.h"
#include "plugin/workbay_host.h"
#include "tools/service_jobs.h"

namespace {

// Identifiers are compared by their text, not their address, and a null one matches nothing, not
// even another null.
bool SameOid(KvoOid a, KvoOid b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

// Runs `operation` on the service's device-id device object, or on one made for it.
VryAnswer OnDeviceIdDevice(AWorkbayHost* host, ADevice* held,
                           const std::function<bool(ADevice&)>& operation) {
    // A null `held` also fails this cast, so a service that holds no device gets one made for the
    // call.
    const bool heldServes = dynamic_cast<CDeviceDeviceId*>(held) != nullptr;
    ADevice* made = heldServes ? nullptr : CreateHostDeviceIdDevice(host);
    ADevice* device = heldServes ? held : made;
    const bool sent = device != nullptr && operation(*device);
    // `made` is null when the held object served, so the caller's object is not destroyed here.
    DestroyHostDevice(made);
    return sent ? VryAnswer::sent : VryAnswer::failed;
}

}  // namespace

bool ReachedThroughLibrary(AWorkbayHost* host, const char* section) {
    return host != nullptr && host->QueryReach(section, host->GetConfigFile()) == kReachThroughLibrary;
}

bool PrinterSpeaksVry(AWorkbayHost* host) {
    if (host == nullptr) return false;
    ADevicePort* port = CreateDevicePort(host->GetPrinterName(), host->GetPortType());
    ADeviceLang* lang = CreateDeviceLang(port);
    // Without a language object the answer is false, which sends the caller on to the
    // management-request job.
    const bool vry = lang != nullptr && lang->IsVRYLanguage();
    // The language object was made on the port, so it goes before the port does.
    DestroyDeviceLang(lang);
    DestroyDevicePort(port);
    return vry;
}

bool SendRequestJob(AWorkbayHost* host, KvoOid oid, int value, int valueType) {
    if (host == nullptr) return false;
    const char* printer = host->GetPrinterName();
    // The port made here belongs to the called function from then on, so there is nothing to
    // destroy afterwards.
    return SendKvoIntRequestJob(oid, value, valueType,
                                CreateDevicePort(printer, host->GetPortType()), printer);
}

VryAnswer SendVryRequest(AWorkbayHost* host, ADevice* held, KvoOid oid, int value) {
    using namespace KvoObjectIds;
    if (SameOid(oid, OID_SERVICE_REQUEST)) {
        switch (value) {
        case PAGE_CONFIGURATION:
            return OnDeviceIdDevice(host, held,
                                    [](ADevice& d) { return d.PrintConfigurationPage(); });
        case PAGE_ALIGNMENT:
            return OnDeviceIdDevice(host, held, [](ADevice& d) { return d.PrintAlignmentPage(); });
        case PAGE_ALIGNMENT_VALIDATION:
            return OnDeviceIdDevice(host, held,
                                    [](ADevice& d) { return d.PrintValidationPage(); });
        // Page 1409, for instance, ends here before any device object is made.
        default: return VryAnswer::noVryForm;
        }
    }
    // The exact values are tested before the division, which would otherwise turn a value such as
    // 250 into level code 2.
    if (SameOid(oid, OID_CLEAN_LEVEL) && (value == 100 || value == 200 || value == 300)) {
        // The job values 300, 100 and 200 stand for the level codes 3, 1 and 2.
        const int levelCode = value / 100;
        return OnDeviceIdDevice(host, held, [levelCode](ADevice& d) { return d.Clean(levelCode); });
    }
    return VryAnswer::noVryForm;
}

VryAnswer SendVryAlignmentValues(AWorkbayHost* host, ADevice* held, const int* values, int count,
                                 int pattern) {
    // The lambda copies the pointer, not the values. It runs before this function returns, so the
    // caller's array has to live no longer than the call.
    return OnDeviceIdDevice(host, held,
                            [=](ADevice& d) { return d.SendAlignmentValues(values, count, pattern); });
}

bool SendOffRouteRequest(AWorkbayHost* host, ADevice* held, KvoOid oid, int value, int valueType) {
    // `failed` and `noVryForm` both become false here; a caller that must tell them apart has to
    // call SendVryRequest itself.
    if (PrinterSpeaksVry(host)) return SendVryRequest(host, held, oid, value) == VryAnswer::sent;
    return SendRequestJob(host, oid, value, valueType);
}
