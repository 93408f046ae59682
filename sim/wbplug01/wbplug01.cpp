// wbplug01.dll: the stand-in of the shop-online library. It records how it was called and
// answers true; the machine's fault switches make it missing, failing or throwing.
#include "shop_online_library.h"
#include "win/module.h"

extern "C" __attribute__((visibility("default"))) BOOL pt_module_entry(HINSTANCE, DWORD reason,
                                                                       LPVOID) {
    return reason != DLL_PROCESS_ATTACH || sim::shop_online_library_loads() ? TRUE : FALSE;
}

// The host's interface is the caller's own; the stand-in only notes that one was given.
extern "C" __attribute__((visibility("default"))) bool ShowShopOnline(void* host,
                                                                      const char* section,
                                                                      const char* configFile,
                                                                      const char* optionSection) {
    return sim::show_shop_online(host, section, configFile, optionSection);
}
