// The page's registry reads: whether the usage-data service is installed, and the install
// folders of the imaging software and of the printer model.
#pragma once

#include "fw/string.h"

// True when "USTInstall" under the HKLM key reads as the number 1.
bool IsUsageServiceInstalled(const char* productKey);
// Appends the value's text to `out` when the HKLM key opens and the value reads.
void ReadRegistryString(const char* keyName, const char* valueName, CString& out);
// Appends the imaging software's value and then `suffix` to `out`, when its key opens.
void GetSuitePath(const char* valueName, CString& out, const char* suffix);
