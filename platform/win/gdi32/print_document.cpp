// Printer device contexts and their documents.
#include "win/gdi32/print_document.h"

#include <memory>
#include <string>
#include <utility>

#include "machine/machine.h"
#include "machine/print_queues.h"
#include "machine/printers.h"
#include "win/error.h"
#include "win/gdi32/gdi.h"
#include "win/gdi32/gdi_dc.h"
#include "win/gdi32/gdi_image.h"
#include "win/served_call.h"
#include "win/winspool/printer_settings.h"

namespace {

using win::gdi::DcTarget;
using win::gdi::DeviceContext;
using win::gdi::Surface;

// Printing state lives in the PrinterDocument attached to a printer's context: job is non-zero
// from StartDocA to EndDoc, and open_page is set from StartPage until the page ends. CreateDCA
// makes a context that draws nowhere; StartPage points it at a white sheet, and ending the page
// encodes that sheet as PNG, adds it to the job and points the context at nothing again. The
// document calls look up the context, open a ServedCall under the printer's names, check arguments
// and state, ask for a fault, and only then change anything.
machine::PrintQueues& queues() { return machine::current().part<machine::PrintQueues>(); }

// Nothing to draw on: between pages a printer's context draws nowhere.
DcTarget no_page() { return DcTarget{Surface::make(1, 1, 24), RECT{0, 0, 0, 0}}; }

// The document side of a printer's context.
class PrinterDocument final : public win::gdi::DcExtension {
public:
    PrinterDocument(std::vector<std::string> printer_names, std::string queue, DEVMODEA used,
                    win::PageGeometry geometry)
        : names(std::move(printer_names)),
          printer(std::move(queue)),
          settings(used),
          page(geometry) {}

    // A context deleted before its document ended leaves nothing printed.
    void on_delete(DeviceContext&) override {
        // The id is zeroed before the queue is called, so one job cannot be cancelled twice.
        // EndDoc leaves 0 here too, so deleting the context afterwards does not touch a finished
        // job.
        if (job != 0) queues().cancel_job(std::exchange(job, 0));
    }

    const std::vector<std::string> names;  // the printer and its ports, for fault switches
    const std::string printer;
    // Fixed at creation: the page geometry is worked out from these settings and each job is
    // started with them, so the two agree.
    const DEVMODEA settings;
    const win::PageGeometry page;
    // 0 means no document is started; StartDocA treats a 0 from the queue as failure.
    std::uint32_t job = 0;
    // While open, the sheet is shared with the context's target, so what is drawn through the
    // context is what finish_page encodes.
    std::shared_ptr<Surface> open_page;  // null while no page is open
};

// Both are null when the handle is not a printer's. Callers need only test document, since dc is
// set whenever document is.
struct PrinterContext {
    std::shared_ptr<DeviceContext> dc;
    std::shared_ptr<PrinterDocument> document;
};

PrinterContext find_printer_context(HDC dc) {
    auto context = win::gdi::find_dc(dc);
    if (!context || context->kind != win::gdi::DcKind::printer) return {};
    return {context, std::dynamic_pointer_cast<PrinterDocument>(context->extension)};
}

// Empty for a bad handle, because the ServedCall is opened before the handle is checked and the
// refusal goes through it.
std::vector<std::string> names_of(const PrinterContext& c) {
    return c.document ? c.document->names : std::vector<std::string>{};
}

// The resolution is the area StartPage allocates for drawing, while the physical values describe
// the whole sheet and the offset of that area on it.
win::gdi::DeviceCaps caps_of(const win::PageGeometry& page) {
    win::gdi::DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.horz_res = page.width;
    caps.vert_res = page.height;
    caps.horz_size_mm = page.width_mm;
    caps.vert_size_mm = page.height_mm;
    caps.logpixels_x = caps.logpixels_y = page.dpi;
    caps.bits_pixel = 24;
    caps.physical_width = page.sheet_width;
    caps.physical_height = page.sheet_height;
    caps.physical_offset_x = page.offset_x;
    caps.physical_offset_y = page.offset_y;
    return caps;
}

// Ends the open page: its picture joins the job.
bool finish_page(const PrinterContext& c) {
    // Encoding has to come before the reset, which empties open_page. The page is closed and the
    // context detached even if the queue then refuses the picture.
    auto picture = win::gdi::encode_png_file(*c.document->open_page);
    c.document->open_page.reset();
    c.dc->retarget(no_page());
    return queues().add_page(c.document->job, machine::Bytes(picture.begin(), picture.end()));
}

// The document calls' failure: the error recorded and set, SP_ERROR answered.
int refused(win::ServedCall& call, DWORD error) {
    call.fail(error);
    return SP_ERROR;
}

}  // namespace

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* settings) {
    (void)output;
    const std::string name = device == nullptr ? "" : device;
    auto description = machine::current().part<machine::Printers>().printer(name);
    std::vector<std::string> names{name};
    if (description) {
        auto ports = machine::split_port_field(description->port);
        names.insert(names.end(), ports.begin(), ports.end());
    }
    // The lookup comes first so that the call carries the port names as well; an unknown printer
    // is refused only below, under the name that was asked for.
    win::ServedCall call("CreateDCA", names);
    const auto refuse = [&](DWORD error) {
        call.fail(error);
        return static_cast<HDC>(nullptr);
    };
    if (driver != nullptr && !machine::equal_no_case(driver, "WINSPOOL"))
        return refuse(ERROR_INVALID_PARAMETER);
    if (!description) return refuse(ERROR_INVALID_PRINTER_NAME);
    // The whole structure is copied below, so a caller's shorter one would be read past its end.
    if (settings != nullptr && settings->dmSize != sizeof(DEVMODEA))
        return refuse(ERROR_INVALID_PARAMETER);
    if (auto error = call.fault()) return refuse(*error);
    const DEVMODEA used = settings != nullptr ? *settings : win::default_settings(*description);
    const win::PageGeometry page = win::page_geometry(*description, used);
    auto document = std::make_shared<PrinterDocument>(names, description->name, used, page);
    // The document travels as the context's extension, which is how later calls find it from the
    // handle and how on_delete reaches it.
    HDC dc = win::gdi::open_surface_dc(win::gdi::DcKind::printer, caps_of(page), no_page(),
                                       document);
    call.succeed();
    return dc;
}

int StartDocA(HDC dc, const DOCINFOA* info) {
    const auto c = find_printer_context(dc);
    win::ServedCall call("StartDocA", names_of(c));
    if (!c.document) return refused(call, ERROR_INVALID_HANDLE);
    if (info == nullptr) return refused(call, ERROR_INVALID_PARAMETER);
    const std::string document = info->lpszDocName == nullptr ? "" : info->lpszDocName;
    // Set before the remaining checks, so their refusals carry the document name too.
    call.set_detail("\"" + document + "\"");
    if (info->lpszOutput != nullptr) return refused(call, ERROR_NOT_SUPPORTED);
    // A second start would overwrite the id of the running job, which could then be neither ended
    // nor cancelled.
    if (c.document->job != 0) return refused(call, ERROR_INVALID_PRINTER_STATE);
    if (auto error = call.fault()) return refused(call, *error);
    c.document->job = queues().start_job(c.document->printer, document, "PAGES",
                                         win::settings_bytes(c.document->settings));
    // job is still 0 here, so the context stays as it was and StartDocA may be tried again.
    if (c.document->job == 0) return refused(call, ERROR_INVALID_PRINTER_NAME);
    call.succeed();
    return static_cast<int>(c.document->job);
}

int StartPage(HDC dc) {
    const auto c = find_printer_context(dc);
    win::ServedCall call("StartPage", names_of(c));
    if (!c.document) return refused(call, ERROR_INVALID_HANDLE);
    if (c.document->job == 0) return refused(call, ERROR_SPL_NO_STARTDOC);
    if (c.document->open_page) return refused(call, ERROR_INVALID_PRINTER_STATE);
    if (auto error = call.fault()) return refused(call, *error);
    const win::PageGeometry& page = c.document->page;
    // Null when the page passes the surface limits: 10000 x 7000 keeps within the side limit, but
    // its 70,000,000 pixels exceed the 67,108,864 allowed.
    auto sheet = Surface::make(page.width, page.height, 24);
    if (!sheet) return refused(call, ERROR_NOT_ENOUGH_MEMORY);
    // New surfaces are black, which would print as a solid dark page.
    sheet->fill(RGB(255, 255, 255));
    c.document->open_page = sheet;
    c.dc->retarget(DcTarget{sheet, RECT{0, 0, page.width, page.height}});
    call.succeed();
    return 1;
}

int EndPage(HDC dc) {
    const auto c = find_printer_context(dc);
    win::ServedCall call("EndPage", names_of(c));
    if (!c.document) return refused(call, ERROR_INVALID_HANDLE);
    if (!c.document->open_page) return refused(call, ERROR_INVALID_PRINTER_STATE);
    if (auto error = call.fault()) return refused(call, *error);
    // On failure the page is closed all the same, so the next page call must be StartPage, not
    // another EndPage.
    if (!finish_page(c)) return refused(call, ERROR_PRINT_CANCELLED);
    call.succeed();
    return 1;
}

int EndDoc(HDC dc) {
    const auto c = find_printer_context(dc);
    win::ServedCall call("EndDoc", names_of(c));
    if (!c.document) return refused(call, ERROR_INVALID_HANDLE);
    if (c.document->job == 0) return refused(call, ERROR_SPL_NO_STARTDOC);
    if (auto error = call.fault()) return refused(call, *error);
    // Must run before end_job, as it adds the picture under the job id that the next statement
    // clears. Its result is not needed, because the document ends either way.
    if (c.document->open_page) finish_page(c);
    // A job cancelled meanwhile has left the queue already.
    queues().end_job(std::exchange(c.document->job, 0));
    call.succeed();
    return 1;
}
