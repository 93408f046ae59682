// How the settings dialogs reach the printer's values: read through the dialog's management
// client, written through it when the host reaches the dialog's section through the library, or
// else as management-request jobs through the spooler, half a second apart.
#pragma once

#include <vector>

#include "devaccess/kvo_object_ids.h"

class AWorkbayHost;
class CKvoDevice;

// One integer value for one object, written with the value type of a choice from a list.
struct SettingWrite {
    KvoOid oid;
    int value;
};

// The object's value; false, and `value` untouched, without a client or when it is not read.
bool ReadSetting(CKvoDevice* client, KvoOid oid, int* value);

// Writes the values in order. Through the library each goes to `client`, and fails without one;
// off it each is one job, and every job but the last is followed by a 500 ms wait. A printer that
// speaks VRY has no form of these requests: message 7594 is shown once and nothing is sent. True
// when every value was written.
bool WriteSettings(AWorkbayHost* host, const char* section, CKvoDevice* client,
                   const std::vector<SettingWrite>& writes);
