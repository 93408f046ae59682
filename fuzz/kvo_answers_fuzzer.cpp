// What the management library answers, whatever it is: the printer behind the stand-in library
// answers objects of any type, length and bytes and a device id of any text, and both device
// kinds that read through the library (the management kind, and the device-id kind on a network
// port) ask it every query they have.
//
// Input: records of [object][type][length][bytes]. The object byte picks one of the objects the
// devices read (found by asking a default printer once); type 0 removes that object; object
// 0xFF sets the device id text to the bytes.
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "devaccess/device.h"
#include "machine/call_log.h"
#include "machine/machine.h"
#include "machine/printers.h"
#include "simulated_printer.h"

namespace {

constexpr char kPrinter[] = "Lab";

std::shared_ptr<sim::SimulatedPrinter> install_machine() {
    machine::install(std::make_unique<machine::Machine>());
    auto& printers = machine::current().part<machine::Printers>();
    printers.add_monitor({"Standard TCP/IP Port", "tcpmon.dll"});
    printers.add_port({"IP_10.0.0.7", "Standard TCP/IP Port", "Standard TCP/IP Port", "10.0.0.7"});
    auto printer = std::make_shared<sim::SimulatedPrinter>();
    machine::PrinterDescription queue;
    queue.name = kPrinter;
    queue.port = "IP_10.0.0.7";
    queue.driver = "Torvane Inkjet 5100";
    printers.add_printer(queue, printer);
    return printer;
}

void ask_everything(int kind) {
    // The device-id kind reads its counters from the printer's data: through the printer's
    // language it would poll the device id until a time-out, the same text thousands of times.
    DeviceOptions options;
    options.useRegistryCounters = true;
    ADevice* device = CreateDevice(kind, kPrinter, PORT_TYPE_NETWORK, options, INVALID_HANDLE_VALUE);
    if (device == nullptr) return;
    std::string text;
    int value = 0;
    device->GetModelName(text);
    device->GetProductNumber(text);
    device->GetSerialNumber(text);
    device->GetFirmwareVersion(text);
    device->GetDateCode(text);
    for (auto get : {&ADevice::GetValueA, &ADevice::GetValueB, &ADevice::GetValueC,
                     &ADevice::GetSettingA, &ADevice::GetValueD, &ADevice::GetCleanLevel,
                     &ADevice::GetValueF, &ADevice::GetSettingF, &ADevice::GetSettingG,
                     &ADevice::GetValueG, &ADevice::GetSettingH, &ADevice::GetValueH,
                     &ADevice::GetValueI, &ADevice::GetDuplexerState, &ADevice::GetTrayLock,
                     &ADevice::GetDefaultTray})
        (device->*get)(value);
    device->GetValueE(value);
    std::vector<CPenSupply> pens;
    for (const int flags : {1, 2, 4, 0x3F}) device->GetPenSupplies(&pens, flags);
    std::vector<CPrintHead> printheads;
    device->GetPrintheads(&printheads);
    std::vector<CEPRInfo> records;
    device->GetEPRInfo(&records);
    BluetoothInfo bluetooth{};
    device->GetBluetoothInfo(bluetooth);
    device->IsVRYLanguage();
    DestroyDevice(device);
}

// The device library loads and frees the stand-in library by name; it stays mapped for the
// fuzzer's run, which keeps counters in it.
void keep_library_loaded() {
    const auto library = std::filesystem::read_symlink("/proc/self/exe").parent_path() / KVO_LIBRARY_NAME;
    if (dlopen(library.c_str(), RTLD_NOW | RTLD_NODELETE) == nullptr) std::abort();
}

// The objects the devices read of a printer, in the order they first asked for them.
std::vector<sim::Oid> objects_read() {
    keep_library_loaded();
    install_machine();
    auto& calls = machine::current().part<machine::CallLog>();
    calls.set_limits(1u << 20, 1u << 26);
    ask_everything(DEVICE_KIND_KVO);
    std::vector<sim::Oid> oids;
    for (const auto& call : calls.calls_to("KvoGetObject")) {
        sim::Oid oid;
        for (std::size_t i = 0; i + 1 < call.detail.size(); i += 3)
            oid.push_back(static_cast<std::uint8_t>(std::stoi(call.detail.substr(i, 2), nullptr, 16)));
        if (!oid.empty() && std::find(oids.begin(), oids.end(), oid) == oids.end()) oids.push_back(oid);
    }
    return oids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<sim::Oid> oids = objects_read();
    auto printer = install_machine();
    for (std::size_t at = 0; at + 3 <= size;) {
        const std::uint8_t object = data[at];
        const BYTE type = data[at + 1];
        const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        const sim::Bytes bytes(data + at + 3, data + at + 3 + length);
        at += 3 + length;
        if (object == 0xFF)
            printer->set_device_id_text(std::string(bytes.begin(), bytes.end()));
        else if (type == 0)
            printer->remove_object(oids[object % oids.size()]);
        else
            printer->define_object(oids[object % oids.size()], type, bytes, true);
    }
    ask_everything(DEVICE_KIND_KVO);
    ask_everything(DEVICE_KIND_DEVICEID);
    return 0;
}
