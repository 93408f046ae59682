// The Shop Online button of the cartridge dialogs: the entry point of the shop-online library
// that the configuration names, called with the dialog's host and section.
#pragma once

#include "plugin/workbay_host.h"

// The entry point's signature: host, section, configuration file, the option's section name.
extern "C" {
using ShopOnlineProc = bool (*)(AWorkbayHost* host, const char* section, const char* configFile,
                                const char* optionSection);
}

// Reads "Function" of [ShopOnlineOption] ("wbplug01.dll, ShowShopOnline" by default), loads the
// library by its plain file name through the platform's search rule (a name with a folder or
// drive is refused, so nothing outside those folders runs) and calls the entry point, catching
// what it throws. The library stays loaded. Answers the entry point's result; false when the
// setting names nothing, the library does not load, the entry is missing or it threw.
bool CallShopOnline(AWorkbayHost* host, const char* section);
