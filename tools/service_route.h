// The two routes of the print-quality services to the printer: through the management library,
// when the host's reach query for the service's section answers 2, or else by management-request
// jobs through the spooler.
#pragma once

#include "devaccess/kvo_object_ids.h"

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

inline constexpr int kReachThroughLibrary = 2;
// The reach answer of a printer reached through its own device id (the information dialogs).
inline constexpr int kReachThroughDeviceId = 1;

bool ReachedThroughLibrary(AWorkbayHost* host, const char* section);

// True when the host's printer speaks VRY and not PCL: the "CMD" value of its device id, read
// through its port, names VRY and not PCL. Such a printer throws PCL jobs away unread.
bool PrinterSpeaksVry(AWorkbayHost* host);

// The job that sets `oid` to `value` (of `valueType`) on the host's printer, through a port made
// for the printer and its port type.
bool SendRequestJob(AWorkbayHost* host, KvoOid oid, int value, int valueType);
