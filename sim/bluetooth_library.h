// The Bluetooth device-id library's side of the machine: the stand-in tvbtapi.dll forwards its
// entry here, so that every machine part it touches is made by code that stays loaded.
#pragma once

namespace sim {

// The device id of the printer on `port_name` into `buffer` of BT_WDCOM_DEVICE_ID_MAX bytes;
// false when no printer answers there. The call asks the machine's fault switches (call
// "BtWdcomGetDeviceId") and its broken device ids, and is recorded in the call log.
bool bluetooth_device_id(const char* port_name, char* buffer);

}  // namespace sim
