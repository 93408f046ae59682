// Printer settings from the machine's description.
#include "win/winspool/printer_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace win {
namespace {

// Also serves default_settings as the mark for a sheet that matches no known paper.
constexpr SHORT DMPAPER_USER = 256;
constexpr SHORT DMORIENT_LANDSCAPE = 2;
constexpr int kLowestDpi = 72;
constexpr int kHighestDpi = 1200;

// Paper sizes in tenths of a millimetre; a description's whole millimetres name them rounded.
struct Paper {
    int width_tenths;
    int height_tenths;
    SHORT code;
    const char* form;
};
constexpr Paper kPapers[] = {{2159, 2794, DMPAPER_LETTER, "Letter"},
                             {2100, 2970, DMPAPER_A4, "A4"}};

// Letter is 2159 by 2794 tenths, so it is named by 216 by 279 mm, as (2159 + 5) / 10 = 216 and
// (2794 + 5) / 10 = 279. Only the upright order matches.
bool names_paper(const machine::PrinterDescription& printer, const Paper& paper) {
    return printer.page_width_mm == (paper.width_tenths + 5) / 10 &&
           printer.page_height_mm == (paper.height_tenths + 5) / 10;
}

void copy_name(BYTE (&field)[32], const std::string& name) {
    // At most 31 bytes are copied and no terminator is written, so the field must be zeroed
    // beforehand, as the value-initialised DEVMODEA is.
    const std::size_t n = std::min(name.size(), sizeof field - 1);
    std::memcpy(field, name.data(), n);
}

}  // namespace

DEVMODEA default_settings(const machine::PrinterDescription& printer) {
    DEVMODEA dm{};
    copy_name(dm.dmDeviceName, printer.name);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmSize = sizeof(DEVMODEA);
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_COLOR |
                  DM_YRESOLUTION | DM_MEDIATYPE;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_USER;
    for (const Paper& paper : kPapers)
        if (names_paper(printer, paper)) {
            dm.dmPaperSize = paper.code;
            copy_name(dm.dmFormName, paper.form);
        }
    if (dm.dmPaperSize == DMPAPER_USER) {
        // Paper of its own size, in tenths of a millimetre.
        dm.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        // A sheet of 100 by 150 mm gives a width of 1000 and a length of 1500.
        dm.dmPaperLength = static_cast<SHORT>(printer.page_height_mm * 10);
        dm.dmPaperWidth = static_cast<SHORT>(printer.page_width_mm * 10);
    }
    dm.dmScale = 100;
    dm.dmCopies = 1;
    dm.dmPrintQuality = static_cast<SHORT>(printer.dpi);
    dm.dmYResolution = static_cast<SHORT>(printer.dpi);
    dm.dmColor = DMCOLOR_COLOR;
    dm.dmMediaType = DMMEDIA_STANDARD;
    return dm;
}

DEVMODEA merged_settings(const DEVMODEA& current, const DEVMODEA& changes) {
    DEVMODEA merged = current;
    const DWORD f = changes.dmFields;
    if (f & DM_ORIENTATION) merged.dmOrientation = changes.dmOrientation;
    if (f & DM_PAPERSIZE) merged.dmPaperSize = changes.dmPaperSize;
    if (f & DM_PAPERLENGTH) merged.dmPaperLength = changes.dmPaperLength;
    if (f & DM_PAPERWIDTH) merged.dmPaperWidth = changes.dmPaperWidth;
    if (f & DM_COPIES) merged.dmCopies = changes.dmCopies;
    if (f & DM_PRINTQUALITY) merged.dmPrintQuality = changes.dmPrintQuality;
    if (f & DM_COLOR) merged.dmColor = changes.dmColor;
    if (f & DM_YRESOLUTION) merged.dmYResolution = changes.dmYResolution;
    if (f & DM_MEDIATYPE) merged.dmMediaType = changes.dmMediaType;
    // Only the paper length and width bits are added, because default_settings already marks the
    // other fields merged here and leaves these two out for a known paper.
    merged.dmFields |= f & (DM_PAPERLENGTH | DM_PAPERWIDTH);
    return merged;
}

PageGeometry page_geometry(const machine::PrinterDescription& printer, const DEVMODEA& settings) {
    PageGeometry g;
    // A positive print quality is a resolution; the quality levels print at the printer's own.
    g.dpi = settings.dmPrintQuality > 0 ? settings.dmPrintQuality : printer.dpi;
    g.dpi = std::clamp(g.dpi, kLowestDpi, kHighestDpi);
    // The size comes from the printer's own sheet, then from a known paper code, then from a
    // custom size if both its sides are positive. An unknown code keeps the printer's sheet.
    int width_tenths = printer.page_width_mm * 10;
    int height_tenths = printer.page_height_mm * 10;
    for (const Paper& paper : kPapers)
        if (paper.code == settings.dmPaperSize) {
            width_tenths = paper.width_tenths;
            height_tenths = paper.height_tenths;
        }
    if (settings.dmPaperSize == DMPAPER_USER && settings.dmPaperWidth > 0 &&
        settings.dmPaperLength > 0) {
        width_tenths = settings.dmPaperWidth;
        height_tenths = settings.dmPaperLength;
    }
    // Turned only after the size is chosen, so every source of the size is given upright.
    if (settings.dmOrientation == DMORIENT_LANDSCAPE) std::swap(width_tenths, height_tenths);
    // An inch is 254 tenths of a millimetre. A4 at 300 dpi gives 2100 * 300 / 254, rounded to 2480
    // pixels, by 3508.
    const auto pixels = [&](int tenths) { return static_cast<int>(std::lround(tenths * g.dpi / 254.0)); };
    const auto millimetres = [&](int px) { return static_cast<int>(std::lround(px * 25.4 / g.dpi)); };
    g.sheet_width = pixels(width_tenths);
    g.sheet_height = pixels(height_tenths);
    // The printer cannot print the outer quarter inch of the sheet.
    g.offset_x = g.offset_y = g.dpi / 4;
    // For A4 at 300 dpi the margins are 75 pixels, leaving 2330 by 3358 pixels, or 197 by 284 mm.
    // A sheet smaller than its margins still gets one pixel, so the area is never empty.
    g.width = std::max(1, g.sheet_width - 2 * g.offset_x);
    g.height = std::max(1, g.sheet_height - 2 * g.offset_y);
    g.width_mm = millimetres(g.width);
    g.height_mm = millimetres(g.height);
    return g;
}

// The bytes are the structure's memory image, which InfoPlacer::settings can later copy into an
// answer block unchanged.
machine::Bytes settings_bytes(const DEVMODEA& settings) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(&settings);
    return machine::Bytes(first, first + sizeof settings);
}

}  // namespace win
