// The two routes of the print-quality services to the printer: through the management library,
// when the host's reach query for the service's section answers 2, or else by management-request
// jobs through the spooler; and, for a printer that speaks VRY, the VRY operations that stand for
// those jobs.
#pragma once

#include "devaccess/kvo_object_ids.h"

class ADevice;
class AWorkbayHost;

// The print-page values of the service-request object.
enum ServicePage {
    PAGE_CONFIGURATION = 1000,
    PAGE_ALIGNMENT = 1100,
    PAGE_COLOR_CALIBRATION = 1102,
    PAGE_ALIGNMENT_VALIDATION = 1150,
    PAGE_NETWORK_CONFIGURATION = 1200,
    PAGE_WIRELESS_TEST = 1202,
    PAGE_LINEFEED_CALIBRATION = 1407,
    PAGE_PQ_DIAGNOSTIC = 1409,
};

bool ReachedThroughLibrary(AWorkbayHost* host, const char* section);

// True when the host's printer speaks VRY and not PCL: the "CMD" value of its device id, read
// through its port, names VRY and not PCL. Such a printer throws PCL jobs away unread.
bool PrinterSpeaksVry(AWorkbayHost* host);

// The job that sets `oid` to `value` (of `valueType`) on the host's printer, through a port made
// for the printer and its port type.
bool SendRequestJob(AWorkbayHost* host, KvoOid oid, int value, int valueType);

// What became of a request on a printer that speaks VRY and not PCL.
enum class VryAnswer {
    sent,       // the VRY operation went through
    failed,     // the VRY operation was sent and failed, or the printer could not be reached
    noVryForm,  // the request has no VRY form: nothing was sent
};

// A printer that speaks VRY throws management-request jobs and PCL records away unread, so the
// services send it, in their place, the VRY operation that stands for the request:
//   service request 1000 (configuration page)   PrintConfigurationPage
//   service request 1100 (alignment page)       PrintAlignmentPage
//   service request 1150 (validation page)      PrintValidationPage
//   clean level 300, 100, 200                   Clean with the level codes 3, 1, 2
// Every other object or value (the diagnostic, linefeed, network, colour and wireless pages, the
// colour value, auto-off, the DPOF values ...) has no VRY form; the service then shows 7594 once
// and ends that flow. The operation goes to `held` when that is a device-id device object (the
// one a service holds off the management route), else to one made for the printer for this
// request alone.
VryAnswer SendVryRequest(AWorkbayHost* host, ADevice* held, KvoOid oid, int value);
// The alignment records of one pattern (the rows and their closing UEL of the PCL jobs) as one
// SendAlignmentValues on a device-id device object, `held` or one made as above.
VryAnswer SendVryAlignmentValues(AWorkbayHost* host, ADevice* held, const int* values, int count,
                                 int pattern);

// A request off the management route: the VRY form of it for a printer that speaks VRY (see
// SendVryRequest), else the job that sets `oid` to `value`. True only when it went through, so
// false also for a request that has no VRY form.
bool SendOffRouteRequest(AWorkbayHost* host, ADevice* held, KvoOid oid, int value, int valueType);
