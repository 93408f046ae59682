// The machine's printers, their ports and port monitors, and its USB printer interfaces, as
// machine.ini describes them or a test adds them, and the simulated printer that answers each.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "machine/ini_file.h"
#include "machine/printer_endpoint.h"

namespace machine {

class Machine;
class Registry;

struct MonitorDescription {
    std::string name;
    std::string driver;  // the monitor's driver file, e.g. "usbmon.dll"
};

struct PortDescription {
    std::string name;
    std::string monitor;
    std::string description;
    std::string host_address;  // host name or address of a network port; "" for a local port
};

struct PrinterDescription {
    std::string name;        // the queue name
    std::string port;        // one port name, or several joined by ',' as the spooler lists them
    std::string driver;      // the driver's name
    std::string model;       // the kind of simulated printer that answers; "" when none does
    bool administer = true;  // whether the user may open it with administrator rights
    bool hold_jobs = false;  // jobs wait in the queue until a test releases them
    bool is_default = false;  // the printer the print dialog offers first
    int page_width_mm = 216;
    int page_height_mm = 279;
    int dpi = 300;
};

struct UsbInterfaceDescription {
    std::optional<std::string> base_name;     // the "Base Name" value of its registry key
    std::optional<std::uint32_t> port_number;  // the "Port Number" value
    bool present = true;                       // false: listed, but the device is unplugged
    std::string device_path;                   // "" for one made from the port name

    // The port the interface serves: base name (default "USB") and port number (default 0)
    // in at least three digits, as the USB port monitor names its ports.
    std::string port_name() const;
};

// The device-interface class of USB printers, in registry form.
inline constexpr const char* kUsbPrintClass = "{28D78FAD-5A12-11D1-AE5B-0000F803A8C2}";

// The registry key (below HKLM) that holds a USB printer interface's "Base Name" and "Port
// Number".
std::string usb_interface_key(const std::string& device_path);

class Printers {
public:
    // Reads the [Monitor], [Port], [Printer] and [USB Interface] sections of the machine's
    // description; a bad entry throws DescriptionError naming its line. Monitors, network ports
    // and USB interfaces also enter the machine's registry, where Windows keeps them: each
    // monitor's "Driver", a network port's "HostName" or "IPAddress" under its monitor, and the
    // values of each USB interface's key.
    explicit Printers(Machine& machine);

    // Adds what a parsed description holds (as the constructor does with machine.ini).
    void load(const IniFile& ini);
    void add_monitor(const MonitorDescription& monitor);
    void add_port(const PortDescription& port);
    // A printer whose ports are all known; the endpoint, when given, answers in place of the model.
    void add_printer(const PrinterDescription& printer,
                     std::shared_ptr<PrinterEndpoint> endpoint = nullptr);
    void add_usb_interface(const UsbInterfaceDescription& usb);

    std::vector<MonitorDescription> monitors() const;
    std::vector<PortDescription> ports() const;
    std::vector<PrinterDescription> printers() const;
    std::vector<UsbInterfaceDescription> usb_interfaces() const;
    // Lookups by name, without regard to case.
    std::optional<MonitorDescription> monitor(const std::string& name) const;
    std::optional<PortDescription> port(const std::string& name) const;
    std::optional<PrinterDescription> printer(const std::string& name) const;
    std::optional<UsbInterfaceDescription> usb_interface(const std::string& device_path) const;
    // The printer marked as the default, else the first; nothing on a machine without printers.
    std::optional<PrinterDescription> default_printer() const;

    // The simulated printer of a queue, of the first printer that uses a port, or of the port
    // with that host address; null when no printer answers there or it is switched off.
    std::shared_ptr<PrinterEndpoint> endpoint_of_printer(const std::string& name);
    std::shared_ptr<PrinterEndpoint> endpoint_on_port(const std::string& port);
    std::shared_ptr<PrinterEndpoint> endpoint_at_host(const std::string& host_address);
    // The first printer whose port field lists the port, or "" for none.
    std::string printer_on_port(const std::string& port) const;

    // A printer switched off (or unplugged) keeps its queue but answers nothing: its jobs wait,
    // its devices do not open, its host address finds no printer.
    void set_absent(const std::string& printer, bool absent);
    bool is_absent(const std::string& printer) const;

private:
    struct Printer {
        PrinterDescription description;
        IniSection section;  // the whole entry, for the model's own keys
        std::shared_ptr<PrinterEndpoint> endpoint;
        bool absent = false;
    };
    void add_printer_locked(const PrinterDescription& printer, IniSection section,
                            std::shared_ptr<PrinterEndpoint> endpoint);
    Printer* find_printer(const std::string& name);
    const Printer* find_printer(const std::string& name) const;

    // Where the first entry of a name (without regard to case) stands in its list, so that
    // lookups cost the same however many entries the machine has.
    using NameIndex = std::unordered_map<std::string, std::size_t>;
    static void index_name(NameIndex& index, const std::string& name, std::size_t position);
    static const std::size_t* indexed(const NameIndex& index, const std::string& name);

    Registry& registry_;
    mutable std::mutex lock_;
    std::vector<MonitorDescription> monitors_;
    std::vector<PortDescription> ports_;
    std::vector<Printer> printers_;
    std::vector<UsbInterfaceDescription> usb_interfaces_;
    NameIndex monitor_index_, port_index_, printer_index_;
    NameIndex printer_of_port_;  // each port name -> the first printer whose port field lists it
    NameIndex port_of_host_;     // each host address -> the first port that has it
};

// The port names listed in a printer's port field ("USB001,USB002" lists two).
std::vector<std::string> split_port_field(const std::string& field);

}  // namespace machine
