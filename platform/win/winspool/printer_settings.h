// Inside the platform layer: a printer's driver settings (its DEVMODEA) made from the machine's
// description of the printer: paper, resolution, colour.
#pragma once

#include "machine/printer_endpoint.h"
#include "machine/printers.h"
#include "win/gdi32/devmode.h"

namespace win {

DEVMODEA default_settings(const machine::PrinterDescription& printer);
machine::Bytes settings_bytes(const DEVMODEA& settings);
// The printer's settings with those of `changes` that its dmFields marks put in their place.
DEVMODEA merged_settings(const DEVMODEA& current, const DEVMODEA& changes);

// A sheet as the printer prints it with some settings: resolution, sheet and printable area.
struct PageGeometry {
    int dpi = 0;
    int sheet_width = 0;  // pixels
    int sheet_height = 0;
    int offset_x = 0;     // the printable area's top left on the sheet, pixels
    int offset_y = 0;
    int width = 0;        // the printable area, pixels
    int height = 0;
    int width_mm = 0;     // the printable area, millimetres
    int height_mm = 0;
};
PageGeometry page_geometry(const machine::PrinterDescription& printer, const DEVMODEA& settings);

}  // namespace win
