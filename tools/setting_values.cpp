/*
 * Reads one printer value through the management client and writes a list of values by whichever
 * route the section has. A failed write does not stop those after it, so a false answer can still
 * leave some values changed.
 */
#include "tools/setting_values.h"

#include "devaccess/kvo_client.h"
#include "tools/service_route.h"
#include "tools/service_steps.h"
#include "win/kernel32/time.h"

namespace {

constexpr DWORD kPauseBetweenJobs = 500;

}  // namespace

bool ReadSetting(CKvoDevice* client, KvoOid oid, int* value) {
    // Reading into a local lets a value the caller set beforehand survive a failed read.
    int read = 0;
    if (client == nullptr || client->GetInt(oid, &read, nullptr) != KVO_S_OK) return false;
    *value = read;
    return true;
}

bool WriteSettings(AWorkbayHost* host, const char* section, CKvoDevice* client,
                   const std::vector<SettingWrite>& writes) {
    bool allWritten = true;
    if (ReachedThroughLibrary(host, section)) {
        for (const SettingWrite& write : writes)
            allWritten = client != nullptr && client->SetInt(write.oid, write.value, KvoTypeEnum) == KVO_S_OK &&
                         allWritten;
        return allWritten;
    }
    if (PrinterSpeaksVry(host)) {
        ShowNoTwoWayLink(host);
        return false;
    }
    for (std::size_t i = 0; i < writes.size(); ++i) {
        // The wait comes before each job except the first: three values take two waits, 1000 ms
        // together.
        if (i > 0) Sleep(kPauseBetweenJobs);
        allWritten = SendRequestJob(host, writes[i].oid, writes[i].value, KvoTypeEnum) && allWritten;
    }
    return allWritten;
}
