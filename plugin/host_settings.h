// Values of the host's configuration file, read through the host as the plug-in's strings.
#pragma once

#include "fw/array.h"
#include "fw/string.h"
#include "plugin/workbay_host.h"

// The value of `key` in `section` (at most 259 characters), or `defaultValue` when it has none.
CString ReadHostSetting(AWorkbayHost* host, const char* section, const char* key,
                        const char* defaultValue = "");
// The "|" list of `key` in `section`, every blank removed.
void ReadHostList(AWorkbayHost* host, const char* section, const char* key, CStringArray& parts);
