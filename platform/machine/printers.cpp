// The machine's printers, ports, monitors and USB printer interfaces.
#include "machine/printers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "machine/description_values.h"
#include "machine/machine.h"
#include "machine/registry.h"

namespace machine {

// Turns the sections of the machine's description into lists of monitors, ports, printers and USB
// interfaces, and finds the simulated printer behind a queue, port or host address. A host address
// leads to a port name, a port name to a printer name, and that name to an endpoint, which the
// model's factory makes when first needed. The lists only grow, so the positions kept in the name
// indexes stay right. One non-recursive mutex guards lists and indexes, so a method must release
// it before calling another that locks.
PT_MACHINE_PART(Printers);

namespace {

constexpr const char* kMonitorPrefix = "Monitor ";
constexpr const char* kPortPrefix = "Port ";
constexpr const char* kPrinterPrefix = "Printer ";
// Has no trailing space, unlike the others: an interface is not known by its section's name, so
// load never reads what follows.
constexpr const char* kUsbPrefix = "USB Interface";

// Cuts by length alone, so the section must come from a search with the same prefix: "Port USB001"
// gives "USB001".
std::string name_after(const IniSection& section, const char* prefix) {
    return section.name.substr(std::string(prefix).size());
}

// Text of blanks only must leave early, because substr would throw on a start of npos. For "
// USB001 " first is 1 and last is 6, so six characters are kept.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

constexpr const char* kMonitorsKey = "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\";

// Judges by form alone: digits and exactly three dots, so a host name fails at its first letter.
// The cast matters because isdigit is undefined for negative char values.
bool is_ip_address(const std::string& host) {
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return dots == 3;
}

// The keys of each kind of section; a printer with a model may have more, which its simulator
// reads. Any other key is a misspelling that would otherwise be passed over.
constexpr const char* kMonitorKeys[] = {"driver"};
constexpr const char* kPortKeys[] = {"monitor", "description", "host address"};
constexpr const char* kPrinterKeys[] = {"port", "driver", "model", "administer", "jobs",
                                        "default", "page width mm", "page height mm", "dpi"};
constexpr const char* kUsbKeys[] = {"base name", "port number", "present", "device path"};

// N is deduced from the array, so a key added to one of the lists above is accepted with no count
// to update.
template <std::size_t N>
void check_keys(const IniFile& ini, const IniSection& section, const char* const (&keys)[N],
                const std::string& problem) {
    for (const IniEntry& entry : section.entries)
        if (std::none_of(std::begin(keys), std::end(keys),
                         [&](const char* known) { return equal_no_case(entry.key, known); }))
            ini.fail(entry, problem);
}

// The port name is the part that varies, so interfaces on different ports get different paths and,
// through usb_interface_key, different registry keys.
std::string default_device_path(const std::string& port_name) {
    return "\\\\?\\usb#vid_0000&pid_0000#" + port_name + "#" + lower_case(kUsbPrintClass);
}

}  // namespace

std::string usb_interface_key(const std::string& device_path) {
    // Below the class's key, the interface's path with "\\?\" written "##?#", then its
    // "Device Parameters".
    std::string name = device_path;
    // Searching backwards from position 0 can only match at the start, so this tests for the
    // prefix. Its four characters are replaced; a path without them is used as it stands.
    if (name.rfind("\\\\?\\", 0) == 0) name = "##?#" + name.substr(4);
    return std::string("SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\") +
           lower_case(kUsbPrintClass) + "\\" + name + "\\#\\Device Parameters";
}

// Blanks around names and empty entries are dropped: "USB001, ,USB002" gives two names, while ""
// or "," gives an empty list, which load reports as an error.
std::vector<std::string> split_port_field(const std::string& field) {
    std::vector<std::string> ports;
    std::size_t start = 0;
    // After a trailing comma start equals the size, where substr still returns empty text. The
    // loop really ends at the break, after the piece that has no comma behind it.
    while (start <= field.size()) {
        const auto comma = field.find(',', start);
        const auto end = comma == std::string::npos ? field.size() : comma;
        const std::string port = trimmed(field.substr(start, end - start));
        if (!port.empty()) ports.push_back(port);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ports;
}

std::string UsbInterfaceDescription::port_name() const {
    char number[16];
    // The width pads but does not cut: 7 gives "USB007" and 1000 gives "USB1000" with the default
    // base name. The buffer has room for the ten digits of the largest 32-bit number.
    std::snprintf(number, sizeof number, "%03u", static_cast<unsigned>(port_number.value_or(0)));
    return base_name.value_or("USB") + number;
}

// The registry reference is bound before load runs, because the add functions that load calls
// write through it.
Printers::Printers(Machine& machine) : registry_(machine.part<Registry>()) {
    load(machine.description());
}

// An entry is checked before it is added, so when a bad one throws, the entries before it are
// already in the lists and the registry. The lock must not be held around these loops, since the
// lookups and add functions take it themselves.
void Printers::load(const IniFile& ini) {
    // Monitors before the ports that name them, ports before the printers that use them.
    for (const IniSection* s : ini.sections_with_prefix(kMonitorPrefix)) {
        check_keys(ini, *s, kMonitorKeys, "unknown key of a monitor");
        MonitorDescription monitor{name_after(*s, kMonitorPrefix), required_text(ini, *s, "driver")};
        // The local variable hides the lookup method of the same name, hence this->. The lookup
        // ignores case, so a name differing only in case counts as a duplicate too.
        if (this->monitor(monitor.name)) ini.fail(*s, "monitor described twice");
        add_monitor(monitor);
    }
    for (const IniSection* s : ini.sections_with_prefix(kPortPrefix)) {
        check_keys(ini, *s, kPortKeys, "unknown key of a port");
        PortDescription port{name_after(*s, kPortPrefix), required_text(ini, *s, "monitor"),
                             s->get("description").value_or(""),
                             s->get("host address").value_or("")};
        // Monitors were all read in the loop above, so the order of their sections in the
        // description does not matter. The error points at the port's monitor entry, not at the
        // section.
        if (!monitor(port.monitor)) ini.fail(*s->find("monitor"), "no [Monitor " + port.monitor + "]");
        if (this->port(port.name)) ini.fail(*s, "port described twice");
        add_port(port);
    }
    for (const IniSection* s : ini.sections_with_prefix(kPrinterPrefix)) {
        PrinterDescription printer;
        printer.name = name_after(*s, kPrinterPrefix);
        printer.port = required_text(ini, *s, "port");
        printer.driver = required_text(ini, *s, "driver");
        printer.model = s->get("model").value_or("");
        printer.administer = optional_flag(ini, *s, "administer", true);
        // The choice comes back as a position in the list: 0 for "at once", also when the key is
        // missing, and 1 for "held".
        printer.hold_jobs = optional_choice(ini, *s, "jobs", {"at once", "held"}, 0) == 1;
        printer.is_default = optional_flag(ini, *s, "default", false);
        // The fallbacks equal the member defaults of PrinterDescription, 216 by 279 mm at 300 dpi.
        // Change both together, or printers from the description and printers added by code will
        // differ.
        printer.page_width_mm = optional_number(ini, *s, "page width mm", 1, 2000, 216);
        printer.page_height_mm = optional_number(ini, *s, "page height mm", 1, 2000, 279);
        printer.dpi = optional_number(ini, *s, "dpi", 72, 1200, 300);
        const auto ports = split_port_field(printer.port);
        if (ports.empty()) ini.fail(*s->find("port"), "names no port");
        // A single unknown name in the field rejects the printer. add_printer makes no such check
        // and leaves it to its caller.
        for (const auto& name : ports)
            if (!port(name)) ini.fail(*s->find("port"), "no [Port " + name + "]");
        if (this->printer(printer.name)) ini.fail(*s, "printer described twice");
        std::shared_ptr<PrinterEndpoint> endpoint;
        if (printer.model.empty()) {
            check_keys(ini, *s, kPrinterKeys, "unknown key of a printer without a model");
        } else {
            // A model whose simulator is loaded reads its own keys now, so a bad one is
            // reported with the machine; one not yet loaded is made when first reached.
            if (auto factory = find_printer_factory(printer.model)) endpoint = factory(*s);
        }
        // Taken only now, after the lookups, which lock for themselves, and after the factory has
        // run. The whole section is stored so that endpoint_of_printer can still make the model
        // from its own keys later.
        std::lock_guard guard(lock_);
        add_printer_locked(printer, *s, std::move(endpoint));
    }
    for (const IniSection* s : ini.sections_with_prefix(kUsbPrefix)) {
        check_keys(ini, *s, kUsbKeys, "unknown key of a USB interface");
        UsbInterfaceDescription usb;
        usb.base_name = s->get("base name");
        // Without the key the number stays unset instead of becoming 0. Both cases name the port
        // "USB000" by default, but only a given 0 is written to the registry as "Port Number".
        if (s->find("port number"))
            usb.port_number =
                static_cast<std::uint32_t>(optional_number(ini, *s, "port number", 0, 999, 0));
        usb.present = optional_flag(ini, *s, "present", true);
        usb.device_path = s->get("device path").value_or("");
        add_usb_interface(usb);
    }
}

void Printers::add_monitor(const MonitorDescription& monitor) {
    registry_.set_value(kMonitorsKey + monitor.name, "Driver", RegistryValue::text(monitor.driver));
    std::lock_guard guard(lock_);
    // The size before push_back is the position the new entry will get, so indexing has to come
    // first. With two monitors present, the new one is indexed at 2.
    index_name(monitor_index_, monitor.name, monitors_.size());
    monitors_.push_back(monitor);
}

void Printers::add_port(const PortDescription& port) {
    if (!port.host_address.empty()) {
        // As the network port monitor keeps its ports: an address, or a host name.
        const std::string key = kMonitorsKey + port.monitor + "\\Ports\\" + port.name;
        const bool address = is_ip_address(port.host_address);
        // Both values are written every time, the one that does not apply as empty text, so a
        // reader finds both names and takes the one that is filled.
        registry_.set_value(key, "HostName", RegistryValue::text(address ? "" : port.host_address));
        registry_.set_value(key, "IPAddress", RegistryValue::text(address ? port.host_address : ""));
    }
    std::lock_guard guard(lock_);
    index_name(port_index_, port.name, ports_.size());
    // Local ports have no address and are left out of this index; otherwise they would all share
    // the empty name.
    if (!port.host_address.empty()) index_name(port_of_host_, port.host_address, ports_.size());
    ports_.push_back(port);
}

void Printers::add_printer(const PrinterDescription& printer,
                           std::shared_ptr<PrinterEndpoint> endpoint) {
    // A factory expects a section, so one is built for a printer added by code. It carries only
    // port, driver and model: page size and resolution are in the description, but the model
    // cannot read them here.
    IniSection section{std::string(kPrinterPrefix) + printer.name, 0, {}};
    section.entries = {{"port", printer.port, 0}, {"driver", printer.driver, 0},
                       {"model", printer.model, 0}};
    std::lock_guard guard(lock_);
    add_printer_locked(printer, std::move(section), std::move(endpoint));
}

// The caller holds lock_. Each port in the field is indexed to the new printer unless an earlier
// printer has it: with two printers present, "USB001,USB002" maps both free names to position 2.
void Printers::add_printer_locked(const PrinterDescription& printer, IniSection section,
                                  std::shared_ptr<PrinterEndpoint> endpoint) {
    index_name(printer_index_, printer.name, printers_.size());
    for (const auto& port : split_port_field(printer.port))
        index_name(printer_of_port_, port, printers_.size());
    printers_.push_back(Printer{printer, std::move(section), std::move(endpoint), false});
}

void Printers::index_name(NameIndex& index, const std::string& name, std::size_t position) {
    // emplace leaves an existing entry alone, which is what makes the first of several equal names
    // win; assigning through the subscript operator would make it the last.
    index.emplace(lower_case(name), position);
}

// The result points into the index, so callers hold lock_ and use it before letting go. Null means
// the name is unknown.
const std::size_t* Printers::indexed(const NameIndex& index, const std::string& name) {
    auto it = index.find(lower_case(name));
    return it == index.end() ? nullptr : &it->second;
}

void Printers::add_usb_interface(const UsbInterfaceDescription& usb) {
    // Works on a copy because an empty path is filled in. The stored entry must carry the final
    // path, or usb_interface could not find it.
    UsbInterfaceDescription entry = usb;
    if (entry.device_path.empty()) entry.device_path = default_device_path(entry.port_name());
    const std::string key = "HKLM\\" + usb_interface_key(entry.device_path);
    registry_.set_value(key, "Port Description", RegistryValue::text("USB printer port"));
    // Missing values are not written, so a reader of the key can tell an absent base name or
    // number from one that equals the default.
    if (entry.base_name) registry_.set_value(key, "Base Name", RegistryValue::text(*entry.base_name));
    if (entry.port_number)
        registry_.set_value(key, "Port Number", RegistryValue::dword(*entry.port_number));
    std::lock_guard guard(lock_);
    usb_interfaces_.push_back(entry);
}

// The lists are returned as copies made under the lock, so a caller may walk one while another
// thread adds entries; later additions do not show in it.
std::vector<MonitorDescription> Printers::monitors() const {
    std::lock_guard guard(lock_);
    return monitors_;
}

std::vector<PortDescription> Printers::ports() const {
    std::lock_guard guard(lock_);
    return ports_;
}

std::vector<PrinterDescription> Printers::printers() const {
    std::lock_guard guard(lock_);
    std::vector<PrinterDescription> list;
    for (const auto& p : printers_) list.push_back(p.description);
    return list;
}

std::vector<UsbInterfaceDescription> Printers::usb_interfaces() const {
    std::lock_guard guard(lock_);
    return usb_interfaces_;
}

std::optional<MonitorDescription> Printers::monitor(const std::string& name) const {
    std::lock_guard guard(lock_);
    const std::size_t* at = indexed(monitor_index_, name);
    if (at == nullptr) return std::nullopt;
    return monitors_[*at];
}

std::optional<PortDescription> Printers::port(const std::string& name) const {
    std::lock_guard guard(lock_);
    const std::size_t* at = indexed(port_index_, name);
    if (at == nullptr) return std::nullopt;
    return ports_[*at];
}

std::optional<PrinterDescription> Printers::printer(const std::string& name) const {
    std::lock_guard guard(lock_);
    const Printer* p = find_printer(name);
    if (p == nullptr) return std::nullopt;
    return p->description;
}

// Compares path by path without an index. An unplugged interface is found as well, so the caller
// has to look at its present flag.
std::optional<UsbInterfaceDescription> Printers::usb_interface(
    const std::string& device_path) const {
    std::lock_guard guard(lock_);
    for (const auto& usb : usb_interfaces_)
        if (equal_no_case(usb.device_path, device_path)) return usb;
    return std::nullopt;
}

// If several printers are marked, the earliest added wins. Being switched off plays no part, so
// the default may be a printer that does not answer.
std::optional<PrinterDescription> Printers::default_printer() const {
    std::lock_guard guard(lock_);
    if (printers_.empty()) return std::nullopt;
    for (const auto& p : printers_)
        if (p.description.is_default) return p.description;
    return printers_.front().description;
}

// The pointer leads into a vector that moves its elements when it grows, so it is valid only while
// the caller keeps holding lock_.
Printers::Printer* Printers::find_printer(const std::string& name) {
    const std::size_t* at = indexed(printer_index_, name);
    return at == nullptr ? nullptr : &printers_[*at];
}

const Printers::Printer* Printers::find_printer(const std::string& name) const {
    const std::size_t* at = indexed(printer_index_, name);
    return at == nullptr ? nullptr : &printers_[*at];
}

// Works in three steps: look up under the lock, run the factory without it, then store the result
// under the lock again. Once an endpoint is stored, later calls return it, so the simulator keeps
// its state between calls.
std::shared_ptr<PrinterEndpoint> Printers::endpoint_of_printer(const std::string& name) {
    PrinterFactory factory;
    IniSection section;
    {
        std::lock_guard guard(lock_);
        Printer* p = find_printer(name);
        if (p == nullptr || p->absent) return nullptr;
        // Covers two cases: an endpoint that already exists, and a printer without a model, for
        // which the stored null is the answer.
        if (p->endpoint || p->description.model.empty()) return p->endpoint;
        factory = find_printer_factory(p->description.model);
        // Nothing is remembered about the failure, so a simulator library loaded later is found by
        // the next call.
        if (!factory) return nullptr;
        section = p->section;
    }
    // The simulator is made outside the lock: it may look at the machine while it starts.
    auto made = factory(section);
    std::lock_guard guard(lock_);
    // The printer must be looked up again, since the list may have grown and moved while the
    // factory ran.
    Printer* p = find_printer(name);
    if (p == nullptr) return nullptr;
    // Two threads may both have made a simulator. The first one stored stays, and the other thread
    // drops its own and returns the stored one, so callers share a single printer.
    if (!p->endpoint) p->endpoint = std::move(made);
    return p->endpoint;
}

std::string Printers::printer_on_port(const std::string& port) const {
    std::lock_guard guard(lock_);
    const std::size_t* at = indexed(printer_of_port_, port);
    return at == nullptr ? std::string() : printers_[*at].description.name;
}

// printer_on_port returns a name and has released the lock by the time endpoint_of_printer takes
// it. Only the first printer on the port is asked: if it is absent the answer is null, even when
// another printer lists the same port.
std::shared_ptr<PrinterEndpoint> Printers::endpoint_on_port(const std::string& port) {
    const std::string name = printer_on_port(port);
    return name.empty() ? nullptr : endpoint_of_printer(name);
}

std::shared_ptr<PrinterEndpoint> Printers::endpoint_at_host(const std::string& host_address) {
    if (host_address.empty()) return nullptr;
    std::string port_name;
    {
        std::lock_guard guard(lock_);
        // The name is copied inside the block so that the lock is free again before
        // endpoint_on_port takes it.
        if (const std::size_t* at = indexed(port_of_host_, host_address)) port_name = ports_[*at].name;
    }
    return port_name.empty() ? nullptr : endpoint_on_port(port_name);
}

// Sets only the flag and keeps the endpoint, so a printer switched on again is the same simulator
// with its state. An unknown name is ignored.
void Printers::set_absent(const std::string& printer, bool absent) {
    std::lock_guard guard(lock_);
    if (Printer* p = find_printer(printer)) p->absent = absent;
}

// An unknown printer also gives false, so false does not prove that the printer exists.
bool Printers::is_absent(const std::string& printer) const {
    std::lock_guard guard(lock_);
    const Printer* p = find_printer(printer);
    return p != nullptr && p->absent;
}

// These functions ask for the current machine on each call, so they follow a change of machine;
// the endpoint they return should not be kept across one.
std::shared_ptr<PrinterEndpoint> find_printer_of_queue(const std::string& queue) {
    return current().part<Printers>().endpoint_of_printer(queue);
}

std::shared_ptr<PrinterEndpoint> find_printer_on_port(const std::string& port) {
    return current().part<Printers>().endpoint_on_port(port);
}

std::shared_ptr<PrinterEndpoint> find_printer_at_host(const std::string& host_address) {
    return current().part<Printers>().endpoint_at_host(host_address);
}

}  // namespace machine
