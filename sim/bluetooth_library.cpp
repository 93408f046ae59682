// The Bluetooth device-id library over the simulated printers.
#include "bluetooth_library.h"

#include <cstring>

#include "device_id_answer.h"
#include "machine/call_log.h"
#include "machine/faults.h"
#include "machine/machine.h"
#include "machine/printers.h"
#include "tvbtapi.h"

namespace sim {

// Answers a device-id request by port name and logs the outcome, including calls refused for a
// null argument. A fault switch is asked before the printer is looked up, so its error wins even
// on a port without a printer.
bool bluetooth_device_id(const char* port_name, char* buffer) {
    machine::CallRecord record;
    record.call = BT_WDCOM_GET_DEVICE_ID_NAME;
    record.target = port_name ? port_name : "";
    auto& m = machine::current();
    auto finish = [&](bool ok, std::uint32_t error) {
        record.ok = ok;
        record.error = error;
        m.part<machine::CallLog>().add(record);
        return ok;
    };
    if (!port_name || !buffer) return finish(false, 0);
    if (auto error = m.part<machine::Faults>().strike(record.call, {record.target}))
        return finish(false, *error);
    auto printer = m.part<machine::Printers>().endpoint_on_port(record.target);
    if (!printer) return finish(false, 0);
    const auto answer = device_id_answer(*printer, {record.target}, BT_WDCOM_DEVICE_ID_MAX);
    // The answer was cut to BT_WDCOM_DEVICE_ID_MAX, so the copy stays within a buffer of that
    // size.
    std::memcpy(buffer, answer.bytes.data(), answer.bytes.size());
    record.data = answer.bytes;
    return finish(true, 0);
}

}  // namespace sim
