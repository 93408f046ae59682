// A simulated printer described by its machine.ini entry: the keys of the printer's section
// beyond the machine's own (port, driver, model ...) set its identity, pens, power, radio,
// counters, settings and objects.
#pragma once

#include <memory>
#include <string>

#include "machine/ini_file.h"
#include "simulated_printer.h"

namespace sim {

// The kinds of printer this library simulates (`model = <kind>`): a PCL inkjet and a VRY inkjet.
inline constexpr const char* kPclInkjet = "inkjet-pcl";
inline constexpr const char* kVryInkjet = "inkjet-vry";

// The starting state of a kind.
PrinterState kind_defaults(const std::string& kind);

// Builds the printer a section describes; a key whose value cannot be used throws
// machine::DescriptionError naming the line.
std::shared_ptr<SimulatedPrinter> printer_from_section(const std::string& kind,
                                                       const machine::IniSection& section);

// Makes the machine build these printers for `model = inkjet-pcl` and `model = inkjet-vry`.
void register_printer_kinds();

}  // namespace sim
