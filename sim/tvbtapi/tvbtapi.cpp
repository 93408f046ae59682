// tvbtapi.dll: the stand-in of the maker's Bluetooth device-id library. It reads the device id of
// the simulated printer on a Bluetooth port.
#include "bluetooth_library.h"
#include "tvbtapi.h"

extern "C" __attribute__((visibility("default"))) BOOL BtWdcomGetDeviceId(const char* port_name,
                                                                        char* buffer) {
    return sim::bluetooth_device_id(port_name, buffer) ? TRUE : FALSE;
}
