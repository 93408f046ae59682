/*
 * Reads a setting through a fixed local buffer into a string, and splits "|" lists on top of that
 * same read, so a whole list is bound by the buffer's length too.
 */
#include "plugin/host_settings.h"

#include "plugin/ui_helpers.h"

namespace {

constexpr int kSettingBuffer = 260;

}  // namespace

CString ReadHostSetting(AWorkbayHost* host, const char* section, const char* key,
                        const char* defaultValue) {
    char value[kSettingBuffer] = "";
    host->ReadString(section, key, defaultValue, value, sizeof value, host->GetConfigFile());
    return value;
}

void ReadHostList(AWorkbayHost* host, const char* section, const char* key, CStringArray& parts) {
    SplitString(ReadHostSetting(host, section, key), &parts, "|", true);
}
