/*
 * Turns a stored resource or a block of metafile bytes into a print job. PrintDataResourceFrom
 * picks the module and the resource type, then either hands the raw bytes to the spooler or passes
 * them to PlayEmfOnPrinter. That function opens the printer, reads its settings, makes a device
 * context from them and runs one document of one page. The helpers pass failure upward as null,
 * empty or false, and handles are released on the way out.
 */
#include "tools/print_data.h"

#include <cstdint>
#include <vector>

#include "devaccess/spooler_helpers.h"
#include "plugin/workbay_host.h"
#include "win/gdi32/devmode.h"
#include "win/gdi32/emf.h"
#include "win/gdi32/gdi.h"
#include "win/gdi32/print_document.h"
#include "win/kernel32/module.h"
#include "win/kernel32/resource.h"
#include "win/winspool/spooler.h"

namespace {

constexpr LONG kSettingsCopied = 1;  // IDOK: DocumentPropertiesA copied the settings out

// A module opened as data for the time of one print, or none.
class DataModule {
public:
    // A null or empty path opens nothing, and so does a failed load; get() then answers null and
    // the caller falls back to its own module.
    explicit DataModule(const char* path) {
        if (path != nullptr && path[0] != '\0')
            module_ = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ~DataModule() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    // A copy would free the same module handle a second time.
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;
    HMODULE get() const { return module_; }

private:
    HMODULE module_ = nullptr;
};

// The resource's bytes, or null when it cannot be loaded.
const BYTE* ResourceBytes(HMODULE module, HRSRC resource) {
    // The pointer leads into the loaded module, so it needs no freeing but is good only while that
    // module stays loaded.
    HGLOBAL data = LoadResource(module, resource);
    return data != nullptr ? static_cast<const BYTE*>(LockResource(data)) : nullptr;
}

// The printer's settings with the service's print quality, or empty when they cannot be read.
std::vector<BYTE> PrintSettings(AWorkbayHost* host, const char* section, HANDLE printer,
                                char* printerName) {
    // With mode 0 the call answers the bytes needed, which include the driver's private data after
    // DEVMODEA; hence a byte buffer and not a plain struct. A negative answer means failure and
    // also falls below the size check.
    const LONG size = DocumentPropertiesA(nullptr, printer, printerName, nullptr, nullptr, 0);
    if (size < static_cast<LONG>(sizeof(DEVMODEA))) return {};
    std::vector<BYTE> buffer(static_cast<std::size_t>(size));
    auto* settings = reinterpret_cast<DEVMODEA*>(buffer.data());
    if (DocumentPropertiesA(nullptr, printer, printerName, settings, nullptr, DM_OUT_BUFFER) !=
        kSettingsCopied)
        return {};
    settings->dmPrintQuality = static_cast<SHORT>(
        host->ReadInt(section, "EMFPrintQuality", -4, host->GetConfigFile()));
    settings->dmMediaType = 2;
    return buffer;
}

// The length in dots of `units` hundredths of a millimetre on a side of `dots` dots and
// `millimetres` mm, to the nearest dot.
LONG DotsOf(std::int64_t units, int dots, int millimetres) {
    // Adding half the divisor before dividing rounds to the nearest dot. A frame of 10000 units
    // (100 mm) on 4800 dots and 203 mm gives scale 20300 and (48000000 + 10150) / 20300 = 2365,
    // where plain division would give 2364. The product is formed in 64 bits because it can pass
    // the 32-bit range.
    const std::int64_t scale = std::int64_t{millimetres} * 100;
    return static_cast<LONG>((units * dots + scale / 2) / scale);
}

// Plays the metafile at its physical size at the top left of the page.
bool PlayAtPhysicalSize(HDC dc, const BYTE* bytes, UINT size) {
    // Both sizes become divisors in DotsOf, so a device that reports none is turned away before
    // the metafile is made.
    const int horzSize = GetDeviceCaps(dc, HORZSIZE);
    const int vertSize = GetDeviceCaps(dc, VERTSIZE);
    if (horzSize <= 0 || vertSize <= 0) return false;
    HENHMETAFILE metafile = SetEnhMetaFileBits(size, bytes);
    if (metafile == nullptr) return false;
    ENHMETAHEADER header{};
    bool played = false;
    if (GetEnhMetaFileHeader(metafile, sizeof header, &header) != 0) {
        const RECT target = EmfTargetRect(header.rclFrame, GetDeviceCaps(dc, HORZRES),
                                          GetDeviceCaps(dc, VERTRES), horzSize, vertSize);
        played = PlayEnhMetaFile(dc, metafile, &target) == 1;
    }
    // The handle made from the bytes belongs to this function and is deleted whether or not the
    // header was read or the picture played.
    DeleteEnhMetaFile(metafile);
    return played;
}

}  // namespace

RECT EmfTargetRect(const RECTL& frame, int horzRes, int vertRes, int horzSize, int vertSize) {
    return RECT{0, 0, DotsOf(std::int64_t{frame.right} - frame.left, horzRes, horzSize),
                DotsOf(std::int64_t{frame.bottom} - frame.top, vertRes, vertSize)};
}

bool PrintDataResourceFrom(AWorkbayHost* host, const char* section, HMODULE ownModule,
                           const char* modulePath, int id, bool vry) {
    if (host == nullptr) return false;
    // Must live until the function returns: the resource bytes used below lie inside this module.
    const DataModule configured(modulePath);
    HMODULE module = configured.get() != nullptr ? configured.get() : ownModule;
    LPCSTR name = MAKEINTRESOURCEA(static_cast<WORD>(id));

    // The first type found decides. A raw resource that is found but cannot be loaded or sent ends
    // in false; EMFDATA is tried only when no raw one exists.
    if (HRSRC raw = FindResourceA(module, name, vry ? "VRYDATA" : "PCLDATA")) {
        const BYTE* bytes = ResourceBytes(module, raw);
        if (bytes == nullptr) return false;
        return SendRawJobByName(host->GetPrinterName(), bytes, SizeofResource(module, raw));
    }
    HRSRC picture = FindResourceA(module, name, "EMFDATA");
    if (picture == nullptr) return false;
    const BYTE* bytes = ResourceBytes(module, picture);
    if (bytes == nullptr) return false;
    return PlayEmfOnPrinter(host, section, bytes, SizeofResource(module, picture), nullptr);
}

bool PlayEmfOnPrinter(AWorkbayHost* host, const char* section, const BYTE* bytes, UINT size,
                      const char* documentName) {
    if (host == nullptr) return false;
    const char* name = host->GetPrinterName();
    // The calls below take a writable string, so the name is copied with its terminator.
    std::vector<char> printerName(name, name + std::char_traits<char>::length(name) + 1);
    HANDLE printer = nullptr;
    if (!OpenPrinterA(printerName.data(), &printer, nullptr)) return false;

    bool played = false;
    const std::vector<BYTE> settings = PrintSettings(host, section, printer, printerName.data());
    if (!settings.empty()) {
        HDC dc = CreateDCA(nullptr, printerName.data(), nullptr,
                           reinterpret_cast<const DEVMODEA*>(settings.data()));
        if (dc != nullptr) {
            DOCINFOA document{};
            document.cbSize = sizeof document;
            document.lpszDocName = documentName;
            // Each later step depends on the one before, and the two flags let the clean-up undo
            // just what began: a document whose page failed to start still gets EndDoc, but no
            // EndPage.
            const bool docStarted = StartDocA(dc, &document) > 0;
            const bool pageStarted = docStarted && StartPage(dc) > 0;
            // A picture drawn where no page began would be reported as printed.
            if (pageStarted && bytes != nullptr) played = PlayAtPhysicalSize(dc, bytes, size);
            if (pageStarted) EndPage(dc);
            if (docStarted) EndDoc(dc);
            DeleteDC(dc);
        }
    }
    ClosePrinter(printer);
    return played;
}
