// The device-id key lookup over any text: the first line is the key, the rest the device id.
#include <cstddef>
#include <cstdint>
#include <string>

#include "devaccess/device_id.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string key = newline == std::string::npos ? "MDL" : input.substr(0, newline);
    const std::string text = newline == std::string::npos ? input : input.substr(newline + 1);
    ADeviceId* id = CreateDeviceId(text.c_str());
    if (id == nullptr) return 0;
    (void)id->GetValue(key.c_str(), ':', ';');
    (void)id->GetValue(key.c_str(), '=', '&');
    (void)id->GetModel();
    (void)id->GetStatus();
    (void)id->GetCounter();
    (void)id->GetFeatures();
    (void)id->GetBluetooth();
    (void)CommandSetNames(id->GetCommandSet(), "DYN");
    DestroyDeviceId(id);
    return 0;
}
