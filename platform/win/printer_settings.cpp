// Printer settings from the machine's description.
#include "win/printer_settings.h"

#include <algorithm>
#include <cstring>

namespace win {
namespace {

// Builds a DEVMODEA from a printer description and turns it into raw bytes. The page size in
// millimetres is looked up among the known papers; a match supplies the paper code and form name,
// and any other size is written out as explicit length and width. The remaining fields are fixed
// defaults, apart from the name and the resolution.
constexpr SHORT DMPAPER_USER = 256;

struct Paper {
    int width_mm;
    int height_mm;
    SHORT code;
    const char* form;
};
constexpr Paper kPapers[] = {{216, 279, DMPAPER_LETTER, "Letter"}, {210, 297, DMPAPER_A4, "A4"}};

void copy_name(BYTE (&field)[32], const std::string& name) {
    // Cuts to 31 bytes; the last byte stays NUL because the caller zeroed the structure.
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
    // Stands for "no match" until the loop finds a paper whose width and height both agree
    // exactly.
    dm.dmPaperSize = DMPAPER_USER;
    for (const Paper& paper : kPapers)
        if (paper.width_mm == printer.page_width_mm && paper.height_mm == printer.page_height_mm) {
            dm.dmPaperSize = paper.code;
            copy_name(dm.dmFormName, paper.form);
        }
    if (dm.dmPaperSize == DMPAPER_USER) {
        // Paper of its own size, in tenths of a millimetre.
        dm.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        // A page of 100 by 150 mm gets length 1500 and width 1000.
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

machine::Bytes settings_bytes(const DEVMODEA& settings) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(&settings);
    return machine::Bytes(first, first + sizeof settings);
}

}  // namespace win
