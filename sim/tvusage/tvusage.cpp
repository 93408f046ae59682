// tvusage.dll: the stand-in of the maker's usage-data component, an in-process COM server that
// answers the simulated printer's usage data as XML.
#include "tvusage.h"
#include "usage_data.h"

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid,
                                                                           REFIID iid,
                                                                           LPVOID* out) {
    return sim::usage_data_class_object(clsid, iid, out);
}
