// A machine of its own for a management-route test: the simulated printer "Office" on the USB
// port USB001 and "Lab" on the network port IP_10.0.0.7 (host 10.0.0.7), both answering the
// stand-in kvolink12.dll, which the device library loads by name beside the test program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "machine/call_log.h"
#include "machine/faults.h"
#include "machine/machine.h"
#include "machine/printers.h"
#include "management_library.h"
#include "simulated_printer.h"

namespace kvo_test {

class KvoPrinters {
public:
    KvoPrinters() {
        machine::install(std::make_unique<machine::Machine>());
        auto& printers = machine::current().part<machine::Printers>();
        printers.add_monitor({"USB Monitor", "usbmon.dll"});
        printers.add_monitor({"Standard TCP/IP Port", "tcpmon.dll"});
        printers.add_port({"USB001", "USB Monitor", "Virtual printer port for USB", ""});
        printers.add_port({"IP_10.0.0.7", "Standard TCP/IP Port", "Standard TCP/IP Port",
                           "10.0.0.7"});
        Add(printers, "Office", "USB001", office);
        Add(printers, "Lab", "IP_10.0.0.7", lab);
    }

    std::shared_ptr<sim::SimulatedPrinter> office = std::make_shared<sim::SimulatedPrinter>();
    std::shared_ptr<sim::SimulatedPrinter> lab = std::make_shared<sim::SimulatedPrinter>();

    static machine::Faults& Faults() { return machine::current().part<machine::Faults>(); }
    static machine::CallLog& Calls() { return machine::current().part<machine::CallLog>(); }
    static sim::ManagementLibrary& Library() { return sim::management_library(); }
    static std::vector<machine::CallRecord> CallsTo(const char* call) {
        return Calls().calls_to(call);
    }
    // Every call that reached the management library, the start entry and sessions included.
    static std::size_t LibraryCalls() {
        std::size_t count = 0;
        for (const auto& record : Calls().calls()) {
            count += record.call.rfind("Kvo", 0) == 0 || record.call == "KVOInitRtlProcs";
        }
        return count;
    }

private:
    static void Add(machine::Printers& printers, const char* name, const char* port,
                    std::shared_ptr<sim::SimulatedPrinter> printer) {
        machine::PrinterDescription queue;
        queue.name = name;
        queue.port = port;
        queue.driver = "Torvane Inkjet 5100";
        printers.add_printer(queue, std::move(printer));
    }
};

// The bytes of an identifier as the printer keeps them.
inline sim::Oid OidOf(const char* oid) {
    return sim::Oid(reinterpret_cast<const std::uint8_t*>(oid),
                    reinterpret_cast<const std::uint8_t*>(oid) + std::char_traits<char>::length(oid));
}

}  // namespace kvo_test
