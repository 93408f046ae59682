// What a simulated printer offers the machine. The machine routes everything that reaches a
// printer (port writes and reads, device-id queries, spooler jobs, printed pages) to the endpoint
// that its machine.ini entry names; the simulators in sim/ implement it and register a factory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/ini_file.h"

namespace machine {

using Bytes = std::vector<std::uint8_t>;

// A document the spooler hands to the printer.
struct PrintJob {
    std::string document_name;
    std::string datatype;  // "RAW" for raw jobs; "PAGES" for documents printed through a DC
    Bytes data;            // a raw job's bytes
    // A printed document's pages, each a PNG picture of the page's printable area at the
    // printer's resolution.
    std::vector<Bytes> pages{};
};

class PrinterEndpoint {
public:
    virtual ~PrinterEndpoint() = default;
    // The IEEE 1284 device id text as the printer composes it now (no length prefix).
    virtual std::string device_id() = 0;
    // Bytes written to the printer's port (one call per write).
    virtual void receive(const Bytes& bytes) = 0;
    // Bytes the printer has for a read of its port, at most `max`; empty when it has nothing.
    virtual Bytes read(std::size_t max) = 0;
    // A spooler job the printer takes.
    virtual void take_job(const PrintJob& job) = 0;
    // The printer's log so far, one line per thing it did, in words a user understands.
    virtual std::vector<std::string> log() const = 0;
};

// Makes a printer from its machine.ini section (keys beyond the machine's own are the model's).
using PrinterFactory = std::function<std::shared_ptr<PrinterEndpoint>(const IniSection& section)>;

// Registers the factory for printers whose machine.ini entry says `model = <kind>`; a simulator
// library registers itself when it is loaded.
void register_printer_factory(const std::string& kind, PrinterFactory factory);
// The factory for a kind, or null when none is registered.
PrinterFactory find_printer_factory(const std::string& kind);

// The simulated printer of a queue, of the printer on a port (by port name), or behind a
// network port's host address, on the current machine; null when none answers there (no such
// printer, no model, or switched off). The stand-in libraries reach their printer this way, and
// ask machine/faults.h for their fault switches and add to machine/call_log.h, as the platform
// layer's own calls do.
std::shared_ptr<PrinterEndpoint> find_printer_of_queue(const std::string& queue);
std::shared_ptr<PrinterEndpoint> find_printer_on_port(const std::string& port);
std::shared_ptr<PrinterEndpoint> find_printer_at_host(const std::string& host_address);

}  // namespace machine
