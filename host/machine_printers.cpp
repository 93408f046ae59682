// The machine's printers as the host offers them.
#include "host/machine_printers.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "machine/machine.h"
#include "machine/printer_endpoint.h"
#include "machine/printers.h"
#include "plugin/workbay_host.h"

namespace workbay {
namespace {

// Turns the current machine's printer descriptions into the records the host works with, and
// prints them as a table. machine_printers takes a printer's first port, derives the port type
// from it and then the reach from the type; machine_printer searches a freshly built list by name.
// printers_text is given such a list but goes back to the current machine for the device ids, so
// the list should come from that same machine.
constexpr int kPortLpt = 1;
constexpr int kPortUsb = 2;
constexpr int kPortNetwork = 3;
constexpr int kPortBluetooth = 4;
constexpr int kPortBluetoothWidcomm = 5;
constexpr int kPortIeee1394 = 6;
constexpr int kReachPort = 1;

bool starts_with_no_case(const std::string& text, const std::string& prefix) {
    // Just the leading part is compared, so "usb001" starts with "USB" while "US" does not.
    return text.size() >= prefix.size() && machine::equal_no_case(text.substr(0, prefix.size()), prefix);
}

// The type the spooler's port names stand for; a network port is one with a host address.
int port_type_of(const machine::PortDescription& port) {
    // The address is tested before the name, so a port with a host address counts as network even
    // if its name begins with "USB". Code 5 is not produced here, and 0 means that nothing
    // matched.
    if (!port.host_address.empty()) return kPortNetwork;
    if (starts_with_no_case(port.name, "USB")) return kPortUsb;
    if (starts_with_no_case(port.name, "LPT")) return kPortLpt;
    if (starts_with_no_case(port.name, "BT")) return kPortBluetooth;
    if (starts_with_no_case(port.name, "1394")) return kPortIeee1394;
    return 0;
}

// The languages of the device id's command set, without the dynamic-status word.
std::string languages_of(const std::string& device_id) {
    // Splits the id at semicolons and the command set at commas: "MFG:X;CMD:AA,DYN,BB;" gives
    // "AA,BB".
    std::istringstream fields(device_id);
    for (std::string field; std::getline(fields, field, ';');) {
        const auto colon = field.find(':');
        // A piece without a colon has no key to compare, so it is passed over.
        if (colon == std::string::npos) continue;
        const std::string key = field.substr(0, colon);
        if (!machine::equal_no_case(key, "CMD") && !machine::equal_no_case(key, "COMMAND SET")) continue;
        std::string languages;
        std::istringstream words(field.substr(colon + 1));
        for (std::string word; std::getline(words, word, ',');)
            if (!word.empty() && !machine::equal_no_case(word, "DYN"))
                languages += (languages.empty() ? "" : ",") + word;
        // The first command-set field decides. If it holds nothing but DYN the result is empty,
        // and later fields are not looked at.
        return languages;
    }
    return {};
}

}  // namespace

std::string port_type_name(int port_type) {
    // The two Bluetooth codes share one name. A code outside 1 to 6, including the 0 of an
    // unmatched port, reads "unknown".
    switch (port_type) {
        case kPortLpt: return "LPT";
        case kPortUsb: return "USB";
        case kPortNetwork: return "network";
        case kPortBluetooth:
        case kPortBluetoothWidcomm: return "Bluetooth";
        case kPortIeee1394: return "IEEE 1394";
        default: return "unknown";
    }
}

std::string reach_name(int reach) {
    // Any value other than kReachThroughLibrary reads as "own port", 0 included.
    return reach == kReachThroughLibrary ? "management library" : "own port";
}

std::vector<MachinePrinter> machine_printers() {
    auto& printers = machine::current().part<machine::Printers>();
    std::vector<MachinePrinter> out;
    for (const auto& description : printers.printers()) {
        MachinePrinter printer;
        printer.name = description.name;
        const auto ports = machine::split_port_field(description.port);
        // A printer may list several ports or none; the first one stands for it, or an empty name
        // when there is none.
        printer.port = ports.empty() ? "" : ports.front();
        // A port the machine does not know leaves the type at 0, and the reach below then becomes
        // kReachPort. The type must be settled before the reach is derived from it.
        if (const auto port = printers.port(printer.port)) printer.port_type = port_type_of(*port);
        printer.reach = printer.port_type == kPortNetwork ? kReachThroughLibrary : kReachPort;
        printer.model = description.model;
        out.push_back(printer);
    }
    return out;
}

std::optional<MachinePrinter> machine_printer(const std::string& name) {
    // Builds the whole list anew for each call and returns a copy of the first match, so the
    // result outlives the list.
    for (auto& printer : machine_printers())
        if (machine::equal_no_case(printer.name, name)) return printer;
    return std::nullopt;
}

std::string printers_text(const std::vector<MachinePrinter>& printers) {
    // Starts at the length of the heading "printer". The column is the longest name plus 2: a
    // longest name of 12 characters gives 14.
    std::size_t width = 7;
    for (const auto& printer : printers) width = std::max(width, printer.name.size());
    std::ostringstream out;
    const auto row = [&](const std::string& name, const std::string& port, const std::string& type,
                         const std::string& model, const std::string& languages,
                         const std::string& reach) {
        // setw holds for the next item alone, so it is repeated for each column. It sets a least
        // width: longer text is not cut but pushes the rest of its line to the right.
        out << std::left << std::setw(static_cast<int>(width) + 2) << name << std::setw(18) << port
            << std::setw(13) << type << std::setw(12) << model << std::setw(10) << languages
            << reach << "\n";
    };
    row("printer", "port", "port type", "model", "language", "reach");
    auto& printers_of_machine = machine::current().part<machine::Printers>();
    for (const auto& p : printers) {
        const auto endpoint = printers_of_machine.endpoint_of_printer(p.name);
        // A printer without an endpoint gets no languages, which the table shows as "-".
        const std::string languages = endpoint ? languages_of(endpoint->device_id()) : "";
        row(p.name, p.port, std::to_string(p.port_type) + " " + port_type_name(p.port_type),
            p.model.empty() ? "-" : p.model, languages.empty() ? "-" : languages,
            std::to_string(p.reach) + " " + reach_name(p.reach));
    }
    return out.str();
}

}  // namespace workbay
