// The machine's printers as the host offers them (--printers, --printer NAME): each with its
// port, the port type and route the host reports for it, its model and the languages it reads.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace workbay {

struct MachinePrinter {
    std::string name;
    std::string port;       // its first port
    int port_type = 0;      // the host's code: 1 LPT, 2 USB, 3 network, 4 Bluetooth, 6 IEEE 1394
    std::string model;      // the kind of simulated printer; "" when none answers
    int reach = 1;          // 2: through the management library (a network printer), 1: its port
};

// The printers of the current machine, in the machine's order.
std::vector<MachinePrinter> machine_printers();
// The printer of that name (without regard to case), or nothing.
std::optional<MachinePrinter> machine_printer(const std::string& name);
// The --printers table, a heading and one line a printer; the languages each reads are asked of
// the printer (its device id), so the table is made before any step runs.
std::string printers_text(const std::vector<MachinePrinter>& printers);
// The name of a port type and of a route, as the tables and the tour's header say them.
std::string port_type_name(int port_type);
std::string reach_name(int reach);

}  // namespace workbay
