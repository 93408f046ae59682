// Inside the platform layer: a printer's driver settings (its DEVMODEA) made from the machine's
// description of the printer: paper, resolution, colour.
#pragma once

#include "machine/printer_endpoint.h"
#include "machine/printers.h"
#include "win/devmode.h"

namespace win {

DEVMODEA default_settings(const machine::PrinterDescription& printer);
machine::Bytes settings_bytes(const DEVMODEA& settings);

}  // namespace win
