// The print spooler over the machine's printers and queues.
#include "win/winspool/spooler.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "machine/faults.h"
#include "machine/machine.h"
#include "machine/print_queues.h"
#include "machine/printers.h"
#include "win/error.h"
#include "win/kernel32/module.h"
#include "win/kernel32/module.h"
#include "win/kernel32/text.h"
#include "win/kernel_object.h"
#include "win/served_call.h"
#include "win/winspool/info_records.h"
#include "win/winspool/printer_settings.h"

namespace {

using machine::PrinterDescription;

// A printer name that starts with this opens a port's data channel and not a queue. The trailing
// space is part of the prefix, so what follows it is exactly the port name.
constexpr const char* kXcvPortPrefix = ",XcvPort ";
constexpr const char* kEnvironment = "Windows x64";
constexpr const char* kPrintProcessor = "WinPrint";
constexpr const char* kRawDatatype = "RAW";

// Both parts are fetched from the current machine on each use and not kept, so a handle stores
// names and never pointers into the machine's lists.
machine::Printers& printers() { return machine::current().part<machine::Printers>(); }
machine::PrintQueues& queues() { return machine::current().part<machine::PrintQueues>(); }

// What a printer handle stands for: a queue, or the data channel of a port's monitor.
class PrinterHandle final : public win::KernelObject {
public:
    // OpenPrinterA fills one of the two names and leaves the other empty; a port name that is not
    // empty is what makes the handle a channel.
    PrinterHandle(std::string printer, std::string xcv_port, DWORD access)
        : printer_(std::move(printer)), xcv_port_(std::move(xcv_port)), access_(access) {}

    bool is_channel() const { return !xcv_port_.empty(); }
    const std::string& printer() const { return printer_; }
    const std::string& channel_port() const { return xcv_port_; }
    bool may_administer() const { return (access_ & PRINTER_ACCESS_ADMINISTER) != 0; }

    // A document left open when the handle closes is ended, so what was written reaches the
    // printer.
    void on_close() override {
        // The job number is set to 0 as it is taken, so a document is ended once. After
        // EndDocPrinter it is 0 already and nothing happens here.
        if (job != 0) queues().end_job(std::exchange(job, 0));
    }

    // The printer's name and its ports, or the channel's port: what fault switches match.
    std::vector<std::string> names() const {
        if (is_channel()) return {xcv_port_};
        std::vector<std::string> names{printer_};
        // The ports are read at the time of the call, so a changed port is matched from then on.
        // If the printer no longer exists, its name alone remains.
        if (auto description = printers().printer(printer_)) {
            auto ports = machine::split_port_field(description->port);
            names.insert(names.end(), ports.begin(), ports.end());
        }
        return names;
    }

    std::uint32_t job = 0;  // the open document's job, 0 while none is open
    // Set by StartPagePrinter and required by EndPagePrinter. Starting or ending a document clears
    // it, so a page never carries over into the next document.
    bool page_open = false;

private:
    std::string printer_;
    std::string xcv_port_;
    DWORD access_;
};

std::shared_ptr<PrinterHandle> find_printer_handle(HANDLE handle) {
    return win::find_handle_as<PrinterHandle>(handle);
}

std::vector<std::string> names_of(const std::shared_ptr<PrinterHandle>& handle) {
    // An unknown handle gives no names instead of failing, so each call can set up its ServedCall
    // first and report the bad handle through it.
    return handle ? handle->names() : std::vector<std::string>{};
}

// The queue behind a handle; null for an unknown handle or a data channel.
std::shared_ptr<PrinterHandle> queue_handle(HANDLE handle) {
    // Channels are filtered out here, so the queue calls answer ERROR_INVALID_HANDLE for them
    // without a test of their own.
    auto found = find_printer_handle(handle);
    return found && !found->is_channel() ? found : nullptr;
}

std::string text_or_empty(LPCSTR s) { return s == nullptr ? std::string() : std::string(s); }

// The records of the printer levels the spooler answers.
void fill_printer(const PrinterDescription& p, PRINTER_INFO_5A& info, win::InfoPlacer& place) {
    // answer_records runs each fill function twice, first to measure, when the placed pointers are
    // null, then to write. Both runs must place the same texts in the same order, or the measured
    // size would not fit what is written.
    info.pPrinterName = place.text(p.name);
    info.pPortName = place.text(p.port);
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    info.DeviceNotSelectedTimeout = 15000;
    info.TransmissionRetryTimeout = 45000;
}

void fill_printer(const PrinterDescription& p, PRINTER_INFO_2A& info, win::InfoPlacer& place) {
    info.pServerName = nullptr;
    info.pPrinterName = place.text(p.name);
    info.pShareName = place.text("");
    info.pPortName = place.text(p.port);
    info.pDriverName = place.text(p.driver);
    info.pComment = place.text("");
    info.pLocation = place.text("");
    // The settings are built in a temporary, and the placer copies them into the caller's buffer,
    // so the pointer stays good after the temporary is gone.
    info.pDevMode = place.settings(win::settings_bytes(win::default_settings(p)));
    info.pSepFile = place.text("");
    info.pPrintProcessor = place.text(kPrintProcessor);
    info.pDatatype = place.text(kRawDatatype);
    info.pParameters = place.text("");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    info.Priority = 1;
    info.DefaultPriority = 1;
    // The two conditions are independent: a paused queue whose printer is absent reports both
    // bits.
    info.Status = (queues().is_paused(p.name) ? PRINTER_STATUS_PAUSED : 0) |
                  (printers().is_absent(p.name) ? PRINTER_STATUS_OFFLINE : 0);
    info.cJobs = static_cast<DWORD>(queues().job_count(p.name));
}

template <class Info>
BOOL answer_printers(win::ServedCall& call, const std::vector<PrinterDescription>& list,
                     LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
    // The record type chosen by the caller also selects the fill_printer overload, so a new level
    // needs its own overload and a case in answer_printer_level.
    return win::answer_records<Info>(
        call, list,
        [](const PrinterDescription& p, Info& info, win::InfoPlacer& place) {
            fill_printer(p, info, place);
        },
        buffer, size, needed, returned);
}

// Shared by GetPrinterA, with a list of one, and EnumPrintersA. An unknown level fails before the
// needed size is written.
BOOL answer_printer_level(win::ServedCall& call, DWORD level,
                          const std::vector<PrinterDescription>& list, LPBYTE buffer, DWORD size,
                          LPDWORD needed, LPDWORD returned) {
    switch (level) {
        case 2:
            return answer_printers<PRINTER_INFO_2A>(call, list, buffer, size, needed, returned);
        case 5:
            return answer_printers<PRINTER_INFO_5A>(call, list, buffer, size, needed, returned);
        default:
            return call.fail(ERROR_INVALID_LEVEL);
    }
}

// The data channel's entry is found at run time in the spooler's built-in module.
[[maybe_unused]] const bool channel_entry_registered = [] {
    // Runs while the program's static objects are initialised; the constant exists only to trigger
    // the registration.
    win::register_system_module_entry("WINSPOOL.DRV", "XcvDataW",
                                      reinterpret_cast<FARPROC>(&XcvDataW));
    return true;
}();

// The machine itself is the only server: no name, or an empty one.
bool is_local_server(LPCSTR name) { return name == nullptr || *name == '\0'; }

}  // namespace

BOOL OpenPrinterA(LPCSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSA pDefault) {
    const std::string name = text_or_empty(pPrinterName);
    // The name is resolved before the ServedCall is made, because the call needs the printer and
    // port names from the start to match fault switches against them.
    const bool channel = machine::starts_with_no_case(name, kXcvPortPrefix);
    std::string printer;
    std::string port;
    std::vector<std::string> names{name};
    if (channel) {
        // The name ",XcvPort USB001" leaves "USB001".
        port = name.substr(std::string(kXcvPortPrefix).size());
        names = {port};
    } else if (auto description = printers().printer(name)) {
        // The stored spelling replaces the caller's, so the handle carries the name as the machine
        // has it. An unknown printer leaves the name empty, which is tested below.
        printer = description->name;
        names = {printer};
        auto ports = machine::split_port_field(description->port);
        names.insert(names.end(), ports.begin(), ports.end());
    }
    win::ServedCall call("OpenPrinterA", names);
    // Without defaults the handle gets plain use access. The access is fixed at opening, and
    // SetPrinterA checks it later.
    const DWORD access = pDefault != nullptr ? pDefault->DesiredAccess : PRINTER_ACCESS_USE;
    call.set_detail(channel ? "data channel" : (access & PRINTER_ACCESS_ADMINISTER) ? "administer"
                                                                                      : "use");
    // Cleared before the other checks, so a failed open leaves a null handle and not an old value.
    if (phPrinter != nullptr) *phPrinter = nullptr;
    if (phPrinter == nullptr) return call.fail(ERROR_INVALID_PARAMETER);
    if (channel ? !printers().port(port) : printer.empty())
        return call.fail(ERROR_INVALID_PRINTER_NAME);
    // The name was resolved above, so the lookup here finds a description. Administration is
    // granted only where the description allows it.
    if (!channel && (access & PRINTER_ACCESS_ADMINISTER) != 0 &&
        !printers().printer(printer)->administer)
        return call.fail(ERROR_ACCESS_DENIED);
    // Set faults come after the checks of name and access, so a wrong argument gets its own error
    // even while a fault is switched on. The other calls keep this order for most of their checks.
    if (auto error = call.fault()) return call.fail(*error);
    // The port was looked up without regard to what the caller typed beyond a match, and the
    // handle keeps the name from the description.
    if (channel) port = printers().port(port)->name;
    *phPrinter = win::register_handle(std::make_shared<PrinterHandle>(printer, port, access));
    return call.succeed();
}

BOOL ClosePrinter(HANDLE hPrinter) {
    // Both kinds of handle can be closed, so the lookup does not filter out channels as
    // queue_handle does.
    auto handle = find_printer_handle(hPrinter);
    win::ServedCall call("ClosePrinter", names_of(handle));
    if (!handle) return call.fail(ERROR_INVALID_HANDLE);
    // The names were collected above, before the handle is released. Closing a handle with an open
    // document also ends that document.
    win::release_handle(hPrinter);
    return call.succeed();
}

BOOL GetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
    auto handle = queue_handle(hPrinter);
    win::ServedCall call("GetPrinterA", names_of(handle));
    call.set_detail("level " + std::to_string(Level));
    if (!handle) return call.fail(ERROR_INVALID_HANDLE);
    if (auto error = call.fault()) return call.fail(*error);
    // The handle holds only the printer's name, so the description is fetched afresh, and a
    // printer removed since opening gives ERROR_INVALID_PRINTER_NAME.
    auto description = printers().printer(handle->printer());
    if (!description) return call.fail(ERROR_INVALID_PRINTER_NAME);
    // One record needs no count, hence the null. A first call without a buffer fails with
    // ERROR_INSUFFICIENT_BUFFER and reports the size for the second call.
    return answer_printer_level(call, Level, {*description}, pPrinter, cbBuf, pcbNeeded, nullptr);
}

BOOL EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                   LPDWORD pcbNeeded, LPDWORD pcReturned) {
    win::ServedCall call("EnumPrintersA", {});
    call.set_detail("level " + std::to_string(Level));
    // answer_records accepts a null count for the single-record calls, so the enumerations must
    // refuse it themselves.
    if (pcReturned == nullptr) return call.fail(ERROR_INVALID_PARAMETER);
    *pcReturned = 0;
    if (!is_local_server(Name)) return call.fail(ERROR_INVALID_NAME);
    if (auto error = call.fault()) return call.fail(*error);
    // Every printer of the machine is a local one; there are no connections to other servers.
    std::vector<PrinterDescription> list;
    // Without the local flag the list stays empty. That is a success with a count of 0 and a
    // needed size of 0, even without a buffer.
    if ((Flags & PRINTER_ENUM_LOCAL) != 0) list = printers().printers();
    return answer_printer_level(call, Level, list, pPrinterEnum, cbBuf, pcbNeeded, pcReturned);
}

BOOL EnumPortsA(LPSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded,
                LPDWORD pcReturned) {
    win::ServedCall call("EnumPortsA", {});
    call.set_detail("level " + std::to_string(Level));
    if (pcReturned == nullptr) return call.fail(ERROR_INVALID_PARAMETER);
    *pcReturned = 0;
    if (!is_local_server(pName)) return call.fail(ERROR_INVALID_NAME);
    if (Level != 2) return call.fail(ERROR_INVALID_LEVEL);
    if (auto error = call.fault()) return call.fail(*error);
    return win::answer_records<PORT_INFO_2A>(
        call, printers().ports(),
        [](const machine::PortDescription& p, PORT_INFO_2A& info, win::InfoPlacer& place) {
            info.pPortName = place.text(p.name);
            info.pMonitorName = place.text(p.monitor);
            info.pDescription = place.text(p.description);
            // Having a host address is what marks a port as attached to the network; the read and
            // write bits are set for each port.
            info.fPortType = PORT_TYPE_WRITE | PORT_TYPE_READ |
                             (p.host_address.empty() ? 0 : PORT_TYPE_NET_ATTACHED);
        },
        pPort, cbBuf, pcbNeeded, pcReturned);
}

BOOL EnumMonitorsA(LPSTR pName, DWORD Level, LPBYTE pMonitor, DWORD cbBuf, LPDWORD pcbNeeded,
                   LPDWORD pcReturned) {
    win::ServedCall call("EnumMonitorsA", {});
    call.set_detail("level " + std::to_string(Level));
    if (pcReturned == nullptr) return call.fail(ERROR_INVALID_PARAMETER);
    *pcReturned = 0;
    if (!is_local_server(pName)) return call.fail(ERROR_INVALID_NAME);
    if (Level != 1 && Level != 2) return call.fail(ERROR_INVALID_LEVEL);
    if (auto error = call.fault()) return call.fail(*error);
    // The list is taken once and used for whichever level was asked for: level 1 gives names only,
    // level 2 adds the environment and the driver file.
    const auto monitors = printers().monitors();
    if (Level == 1)
        return win::answer_records<MONITOR_INFO_1A>(
            call, monitors,
            [](const machine::MonitorDescription& m, MONITOR_INFO_1A& info,
               win::InfoPlacer& place) { info.pName = place.text(m.name); },
            pMonitor, cbBuf, pcbNeeded, pcReturned);
    return win::answer_records<MONITOR_INFO_2A>(
        call, monitors,
        [](const machine::MonitorDescription& m, MONITOR_INFO_2A& info, win::InfoPlacer& place) {
            info.pName = place.text(m.name);
            info.pEnvironment = place.text(kEnvironment);
            info.pDLLName = place.text(m.driver);
        },
        pMonitor, cbBuf, pcbNeeded, pcReturned);
}

BOOL GetPrinterDriverA(HANDLE hPrinter, LPSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                       DWORD cbBuf, LPDWORD pcbNeeded) {
    auto handle = queue_handle(hPrinter);
    win::ServedCall call("GetPrinterDriverA", names_of(handle));
    call.set_detail("level " + std::to_string(Level));
    if (!handle) return call.fail(ERROR_INVALID_HANDLE);
    // A null environment stands for the machine's own. Any other must match the one name served,
    // ignoring case.
    if (pEnvironment != nullptr && !machine::equal_no_case(pEnvironment, kEnvironment))
        return call.fail(ERROR_INVALID_ENVIRONMENT);
    if (Level != 1) return call.fail(ERROR_INVALID_LEVEL);
    if (auto error = call.fault()) return call.fail(*error);
    auto description = printers().printer(handle->printer());
    if (!description) return call.fail(ERROR_INVALID_PRINTER_NAME);
    return win::answer_records<DRIVER_INFO_1A>(
        call, std::vector<PrinterDescription>{*description},
        [](const PrinterDescription& p, DRIVER_INFO_1A& info, win::InfoPlacer& place) {
            info.pName = place.text(p.driver);
        },
        pDriverInfo, cbBuf, pcbNeeded, nullptr);
}

BOOL EnumJobsA(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob,
               DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
    auto handle = queue_handle(hPrinter);
    win::ServedCall call("EnumJobsA", names_of(handle));
    call.set_detail("level " + std::to_string(Level));
    if (pcReturned == nullptr) return call.fail(ERROR_INVALID_PARAMETER);
    *pcReturned = 0;
    if (!handle) return call.fail(ERROR_INVALID_HANDLE);
    if (Level != 2) return call.fail(ERROR_INVALID_LEVEL);
    if (auto error = call.fault()) return call.fail(*error);
    auto description = printers().printer(handle->printer());
    if (!description) return call.fail(ERROR_INVALID_PRINTER_NAME);
    // Each job is paired with its place in the queue, because the record filler sees one entry at
    // a time and could not work out the position.
    std::vector<std::pair<DWORD, machine::QueuedJob>> wanted;
    DWORD position = FirstJob;
    for (auto& job : queues().jobs(handle->printer(), FirstJob, NoJobs))
        wanted.emplace_back(++position, std::move(job));
    // The clock is read once, so all jobs in the answer are measured against the same moment, in
    // both the measuring and the writing run.
    const std::uint64_t now = machine::current().clock().now_ms();
    return win::answer_records<JOB_INFO_2A>(
        call, wanted,
        [&](const std::pair<DWORD, machine::QueuedJob>& entry, JOB_INFO_2A& info,
            win::InfoPlacer& place) {
            const machine::QueuedJob& job = entry.second;
            info.JobId = job.id;
            info.pPrinterName = place.text(description->name);
            info.pMachineName = place.text("");
            info.pUserName = place.text("");
            info.pDocument = place.text(job.job.document_name);
            info.pNotifyName = place.text("");
            info.pDatatype = place.text(job.job.datatype);
            info.pPrintProcessor = place.text(kPrintProcessor);
            info.pParameters = place.text("");
            info.pDriverName = place.text(description->driver);
            // These are the settings stored with the job by StartDocPrinterA, not the printer's
            // present ones. The pointer is null if the job has none.
            info.pDevMode = place.settings(job.devmode);
            info.pStatus = nullptr;
            info.Status = (job.paused ? JOB_STATUS_PAUSED : 0) |
                          (job.spooling ? JOB_STATUS_SPOOLING : 0);
            info.Priority = 1;
            info.Position = entry.first;
            info.Size = static_cast<DWORD>(job.job.data.size());
            // Milliseconds since the job was submitted, cut to 32 bits, so the value wraps after
            // about 49 days.
            info.Time = static_cast<DWORD>(now - job.submitted_ms);
        },
        pJob, cbBuf, pcbNeeded, pcReturned);
}

BOOL SetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
    auto handle = queue_handle(hPrinter);
    win::ServedCall call("SetPrinterA", names_of(handle));
    call.set_detail("command " + std::to_string(Command));
    if (!handle) return call.fail(ERROR_INVALID_HANDLE);
    // Only the queue commands are served; a printer's information is not changed from here.
    if (Level != 0 || pPrinter != nullptr) return call.fail(ERROR_INVALID_LEVEL);
    // The right comes from the access asked for in OpenPrinterA. A handle opened without defaults
    // cannot pause, resume or purge.
    if (!handle->may_administer()) return call.fail(ERROR_ACCESS_DENIED);
    if (auto error = call.fault()) return call.fail(*error);
    switch (Command) {
        case PRINTER_CONTROL_PAUSE:
            queues().pause(handle->printer(), true);
            break;
        case PRINTER_CONTROL_RESUME:
            queues().pause(handle->printer(), false);
            break;
        case PRINTER_CONTROL_PURGE:
            // Purging drops the queue's jobs but leaves its paused state alone in this call.
            queues().cancel_all(handle->printer());
            break;
        default:
            return call.fail(ERROR_INVALID_PRINTER_COMMAND);
    }
    return call.succeed();
}

BOOL SetJobA(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command) {
    auto handle = queue_handle(hPrinter);
    win::ServedCall call("SetJobA", names_of(handle));
    call.set_detail("job " + std::to_string(JobId) + " command " + std::to_string(Command));
    if (!handle) return call.fail(ERROR_INVALID_HANDLE);
    if (Level > 2) return call.fail(ERROR_INVALID_LEVEL);
    // For levels 1 and 2 the record must be present, though its contents are not read.
    if (Level != 0 && pJob == nullptr) return call.fail(ERROR_INVALID_PARAMETER);
    auto job = queues().job(JobId);
    // The job is looked up by number over all queues, so its printer has to be compared with the
    // handle's; otherwise a handle could act on another queue's job.
    if (!job || !machine::equal_no_case(job->printer, handle->printer()))
        return call.fail(ERROR_INVALID_PARAMETER);
    if (auto error = call.fault()) return call.fail(*error);
    // The job's information (position, priority) is kept as it is; the command acts.
    switch (Command) {
        // Command 0 is valid: a call that brings only job information succeeds without changing
        // the job.
        case 0:
        case JOB_CONTROL_RESTART:
            break;
        case JOB_CONTROL_PAUSE:
            queues().pause_job(JobId, true);
            break;
        case JOB_CONTROL_RESUME:
            queues().pause_job(JobId, false);
            break;
        // Cancelling and deleting are the same here: the job is taken from the queue.
        case JOB_CONTROL_CANCEL:
        case JOB_CONTROL_DELETE:
            queues().cancel_job(JobId);
            break;
        default:
            return call.fail(ERROR_INVALID_PARAMETER);
    }
    return call.succeed();
}

DWORD StartDocPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
    auto handle = queue_handle(hPrinter);
    win::ServedCall call("StartDocPrinterA", names_of(handle));
    if (!handle) return call.fail(ERROR_INVALID_HANDLE);
    if (Level != 1) return call.fail(ERROR_INVALID_LEVEL);
    if (pDocInfo == nullptr) return call.fail(ERROR_INVALID_PARAMETER);
    DOC_INFO_1A info;
    // Copied out, because the caller's byte pointer need not be aligned for the structure. The
    // texts it points to are still the caller's.
    std::memcpy(&info, pDocInfo, sizeof info);
    const std::string document = text_or_empty(info.pDocName);
    // A missing datatype means RAW, the only one accepted below.
    const std::string datatype = info.pDatatype == nullptr ? kRawDatatype : info.pDatatype;
    call.set_detail(datatype + " \"" + document + "\"");
    // A handle holds one document at a time; EndDocPrinter must come before the next start.
    if (handle->job != 0) return call.fail(ERROR_INVALID_PRINTER_STATE);
    if (!machine::equal_no_case(datatype, kRawDatatype)) return call.fail(ERROR_INVALID_DATATYPE);
    // Printing to a file instead of the printer is not offered.
    if (info.pOutputFile != nullptr) return call.fail(ERROR_NOT_SUPPORTED);
    if (auto error = call.fault()) return call.fail(*error);
    auto description = printers().printer(handle->printer());
    if (!description) return call.fail(ERROR_INVALID_PRINTER_NAME);
    // The printer's default settings are stored with the job as bytes, and EnumJobsA hands them
    // out again. A job number of 0 means that the queue did not take the job.
    handle->job = queues().start_job(description->name, document, kRawDatatype,
                                     win::settings_bytes(win::default_settings(*description)));
    if (handle->job == 0) return call.fail(ERROR_INVALID_PRINTER_NAME);
    handle->page_open = false;
    call.succeed();
    // The result is the job number and not a plain TRUE. It cannot be 0 here, and 0 is what the
    // failures return.
    return handle->job;
}

BOOL StartPagePrinter(HANDLE hPrinter) {
    auto handle = queue_handle(hPrinter);
    win::ServedCall call("StartPagePrinter", names_of(handle));
    if (!handle) return call.fail(ERROR_INVALID_HANDLE);
    if (handle->job == 0) return call.fail(ERROR_SPL_NO_STARTDOC);
    if (auto error = call.fault()) return call.fail(*error);
    // Pages are only tracked on the handle; nothing is sent to the queue. A second start without
    // an end is accepted and leaves the page open.
    handle->page_open = true;
    return call.succeed();
}

BOOL WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
    auto handle = queue_handle(hPrinter);
    win::ServedCall call("WritePrinter", names_of(handle));
    if (pcWritten != nullptr) *pcWritten = 0;
    if (!handle) return call.fail(ERROR_INVALID_HANDLE);
    // A null buffer is allowed only with a length of 0, which writes nothing and succeeds.
    if (pcWritten == nullptr || (pBuf == nullptr && cbBuf > 0))
        return call.fail(ERROR_INVALID_PARAMETER);
    // An open document is required but an open page is not.
    if (handle->job == 0) return call.fail(ERROR_SPL_NO_STARTDOC);
    if (auto error = call.fault()) return call.fail(*error);
    std::size_t count = cbBuf;
    // A write limit shortens the write without making it fail: 1000 bytes under a limit of 400
    // store 400, return TRUE and report 400 in pcWritten. Callers have to compare the count and
    // send the rest.
    if (auto limit = machine::current().part<machine::Faults>().write_limit(call.names()))
        count = std::min(count, *limit);
    const auto* first = static_cast<const std::uint8_t*>(pBuf);
    machine::Bytes bytes(first, first + count);
    // The queue refuses bytes for a job it no longer takes, such as one cancelled meanwhile. The
    // count then stays 0, as set at the start.
    if (!queues().add_bytes(handle->job, bytes)) return call.fail(ERROR_PRINT_CANCELLED);
    *pcWritten = static_cast<DWORD>(count);
    // The bytes are moved only now, since the move empties them and the queue had to receive them
    // first.
    call.set_data(std::move(bytes));
    return call.succeed();
}

BOOL EndPagePrinter(HANDLE hPrinter) {
    auto handle = queue_handle(hPrinter);
    win::ServedCall call("EndPagePrinter", names_of(handle));
    if (!handle) return call.fail(ERROR_INVALID_HANDLE);
    if (handle->job == 0) return call.fail(ERROR_SPL_NO_STARTDOC);
    // Each end needs its own start: a second EndPagePrinter in a row fails with
    // ERROR_INVALID_PRINTER_STATE.
    if (!handle->page_open) return call.fail(ERROR_INVALID_PRINTER_STATE);
    if (auto error = call.fault()) return call.fail(*error);
    handle->page_open = false;
    return call.succeed();
}

BOOL EndDocPrinter(HANDLE hPrinter) {
    auto handle = queue_handle(hPrinter);
    win::ServedCall call("EndDocPrinter", names_of(handle));
    if (!handle) return call.fail(ERROR_INVALID_HANDLE);
    if (handle->job == 0) return call.fail(ERROR_SPL_NO_STARTDOC);
    // A fault returns before the handle is changed, so the document stays open and can be ended by
    // another call or by closing the handle.
    if (auto error = call.fault()) return call.fail(*error);
    // Taking the number off the handle makes it ready for a new document and keeps on_close from
    // ending the same job again. A page still open is closed with the document.
    const std::uint32_t job = std::exchange(handle->job, 0);
    handle->page_open = false;
    // A job cancelled while it was written has left the queue already.
    queues().end_job(job);
    return call.succeed();
}

LONG DocumentPropertiesA(HWND hWnd, HANDLE hPrinter, LPSTR pDeviceName, LPDEVMODEA pDevModeOutput,
                         LPDEVMODEA pDevModeInput, DWORD fMode) {
    (void)hWnd;
    (void)pDeviceName;
    auto handle = queue_handle(hPrinter);
    win::ServedCall call("DocumentPropertiesA", names_of(handle));
    call.set_detail("mode " + std::to_string(fMode));
    // The result has three meanings: -1 for a failure, the size of the settings for mode 0, and 1
    // when the requested copying is done.
    constexpr LONG kFailed = -1;
    constexpr LONG kIdOk = 1;
    const auto refuse = [&](DWORD error) {
        call.fail(error);
        return kFailed;
    };
    if (!handle) return refuse(ERROR_INVALID_HANDLE);
    // Modes that show a dialog or change the stored defaults are refused as a whole, even when
    // combined with a buffer mode.
    if ((fMode & (DM_IN_PROMPT | DM_OUT_DEFAULT)) != 0) return refuse(ERROR_NOT_SUPPORTED);
    if (auto error = call.fault()) return refuse(*error);
    auto description = printers().printer(handle->printer());
    if (!description) return refuse(ERROR_INVALID_PRINTER_NAME);
    if (fMode == 0) {
        call.succeed();
        return static_cast<LONG>(sizeof(DEVMODEA));
    }
    // Each call starts from the printer's defaults; changes from the input reach the output but
    // are not stored with the printer.
    DEVMODEA settings = win::default_settings(*description);
    if ((fMode & DM_IN_BUFFER) != 0) {
        // Only a structure of exactly this size is read, because merged_settings accesses it as a
        // complete DEVMODEA.
        if (pDevModeInput == nullptr || pDevModeInput->dmSize != sizeof(DEVMODEA))
            return refuse(ERROR_INVALID_PARAMETER);
        settings = win::merged_settings(settings, *pDevModeInput);
    }
    if ((fMode & DM_OUT_BUFFER) != 0) {
        if (pDevModeOutput == nullptr) return refuse(ERROR_INVALID_PARAMETER);
        // The output is written last, from a local copy, so a program may pass the same buffer as
        // input and output.
        std::memcpy(pDevModeOutput, &settings, sizeof settings);
    }
    call.succeed();
    return kIdOk;
}

DWORD GetPrinterDataA(HANDLE hPrinter, LPSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                      LPDWORD pcbNeeded) {
    auto handle = queue_handle(hPrinter);
    win::ServedCall call("GetPrinterDataA", names_of(handle));
    const std::string name = text_or_empty(pValueName);
    call.set_detail(name);
    // This call returns the error code itself and not a BOOL, so the helper records the failure
    // and passes the code on.
    auto fail = [&](DWORD error) {
        call.fail(error);
        return error;
    };
    if (!handle) return fail(ERROR_INVALID_HANDLE);
    if (pcbNeeded == nullptr || (pData == nullptr && nSize > 0))
        return fail(ERROR_INVALID_PARAMETER);
    if (auto error = call.fault()) return fail(*error);
    auto value = queues().printer_data(handle->printer(), name);
    if (!value) return fail(ERROR_FILE_NOT_FOUND);
    *pcbNeeded = static_cast<DWORD>(value->data.size());
    // Type and size are given before the buffer is checked. A value of 12 bytes with room for 4
    // reports 12 and ERROR_MORE_DATA, and the caller can retry with enough space.
    if (pType != nullptr) *pType = value->type;
    if (value->data.size() > nSize) return fail(ERROR_MORE_DATA);
    // An empty value may come with a null buffer, and memcpy must not be given a null pointer.
    if (!value->data.empty()) std::memcpy(pData, value->data.data(), value->data.size());
    call.set_data(value->data);
    call.succeed();
    return ERROR_SUCCESS;
}

// There are two results: the BOOL says whether the call reached the monitor, and pdwStatus holds
// the monitor's answer. An unknown command or a short buffer therefore returns TRUE with an error
// in pdwStatus, and callers must check both.
BOOL XcvDataW(HANDLE hXcv, LPCWSTR pszDataName, PBYTE pInputData, DWORD cbInputData,
              PBYTE pOutputData, DWORD cbOutputData, LPDWORD pcbOutputNeeded, LPDWORD pdwStatus) {
    (void)pInputData;
    (void)cbInputData;
    auto handle = find_printer_handle(hXcv);
    if (handle && !handle->is_channel()) handle = nullptr;
    win::ServedCall call("XcvDataW", names_of(handle));
    if (!handle) return call.fail(ERROR_INVALID_HANDLE);
    if (pszDataName == nullptr || pcbOutputNeeded == nullptr || pdwStatus == nullptr)
        return call.fail(ERROR_INVALID_PARAMETER);
    const std::u16string command(pszDataName);
    // Each UTF-16 unit is cut to one byte, which keeps ASCII command names readable in the detail
    // text. The comparison below uses the uncut name.
    call.set_detail(std::string(command.begin(), command.end()));
    if (auto error = call.fault()) return call.fail(*error);
    *pcbOutputNeeded = 0;
    // The handle holds only the port's name, so a port removed since opening is noticed here and
    // answered like an unsupported command.
    const auto port = printers().port(handle->channel_port());
    // Only a network port's monitor knows a host address; the others do not know the command.
    if (command != u"HostAddress" || !port || port->host_address.empty()) {
        *pdwStatus = ERROR_NOT_SUPPORTED;
        return call.succeed();
    }
    // The description's text is in the system code page, as the monitor keeps it.
    const std::string& host = port->host_address;
    // The first conversion only counts, and with a length of -1 the count includes the terminator.
    // The second one fills the string.
    std::u16string wide(static_cast<std::size_t>(MultiByteToWideChar(
                            CP_ACP, 0, host.c_str(), -1, nullptr, 0)),
                        u'\0');
    MultiByteToWideChar(CP_ACP, 0, host.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    // The size is in bytes and includes the terminator: a host name of 7 ASCII characters needs 8
    // units, which is 16 bytes.
    const DWORD size = static_cast<DWORD>(wide.size() * sizeof(char16_t));
    *pcbOutputNeeded = size;
    // The needed size is already set, so a program can ask without a buffer first and call again
    // with one large enough.
    if (pOutputData == nullptr || cbOutputData < size) {
        *pdwStatus = ERROR_INSUFFICIENT_BUFFER;
        return call.succeed();
    }
    std::memcpy(pOutputData, wide.data(), size);
    *pdwStatus = ERROR_SUCCESS;
    call.set_data(machine::Bytes(pOutputData, pOutputData + size));
    return call.succeed();
}

namespace {

// Programs reach the port monitor's data channel the way Windows has them do it: XcvDataW
// looked up by name in the already loaded "WINSPOOL.DRV".
const bool kXcvDataInSystemModule = [] {
    win::register_system_module_entry("WINSPOOL.DRV", "XcvDataW",
                                      reinterpret_cast<FARPROC>(&XcvDataW));
    return true;
}();

}  // namespace
