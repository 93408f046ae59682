// Printer devices behind CreateFileA, ReadFile and WriteFile.
#include "win/kernel32/printer_device.h"

#include <algorithm>
#include <cctype>

#include "machine/device_sharing.h"
#include "machine/faults.h"
#include "machine/machine.h"
#include "machine/printers.h"
#include "win/error.h"
#include "win/served_call.h"

namespace win {
namespace {

// Opens the machine's simulated printers as devices and carries reads and writes to them. An
// opener registered at start-up turns the requested name into a target, checks that a printer
// answers, asks the fault switches and claims the device under its sharing rules before it makes a
// handle. The resulting PrinterDevice keeps names and not the printer itself, so each later call
// looks the printer up again. A ServedCall accompanies each open, read and write and takes its
// outcome.
machine::Printers& printers() { return machine::current().part<machine::Printers>(); }

std::string without_colon(std::string name) {
    if (!name.empty() && name.back() == ':') name.pop_back();
    return name;
}

// LPT1, COM2, ...: the names under which Windows opens a local port as a device.
bool is_dos_device_name(const std::string& name) {
    if (name.size() < 4) return false;
    const std::string kind = name.substr(0, 3);
    if (!machine::equal_no_case(kind, "LPT") && !machine::equal_no_case(kind, "COM")) return false;
    return std::all_of(name.begin() + 3, name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// What a name that CreateFileA was given stands for among the machine's printer devices.
struct Target {
    // The order matters: the first name is the key under which openings share the device.
    std::vector<std::string> names;  // device name first, then port, then printer
    std::string printer;
    bool present = true;
    bool usb = false;
};

std::optional<Target> find_target(const std::string& requested) {
    // USB interface paths are tried first, because they do not have the form of a DOS device name
    // and would be turned away below.
    if (auto usb = printers().usb_interface(requested)) {
        const std::string port = usb->port_name();
        Target t{{usb->device_path, port}, printers().printer_on_port(port), usb->present, true};
        if (!t.printer.empty()) t.names.push_back(t.printer);
        return t;
    }
    std::string name = requested;
    // The device prefix and a closing colon are dropped, so "\\.\LPT1", "LPT1:" and "lpt1" all
    // reach the same port.
    if (name.rfind("\\\\.\\", 0) == 0) name = name.substr(4);
    name = without_colon(name);
    if (!is_dos_device_name(name)) return std::nullopt;
    for (const auto& port : printers().ports()) {
        if (!machine::equal_no_case(without_colon(port.name), name)) continue;
        Target t{{port.name}, printers().printer_on_port(port.name), true, false};
        // A port without a printer is still a target. The open then fails as not ready, where no
        // target at all would leave the name to others.
        if (!t.printer.empty()) t.names.push_back(t.printer);
        return t;
    }
    return std::nullopt;
}

std::string describe(const OpenRequest& r) {
    std::string access;
    if ((r.access & (GENERIC_READ | GENERIC_ALL)) != 0) access += "read ";
    if ((r.access & (GENERIC_WRITE | GENERIC_ALL)) != 0) access += "write ";
    std::string share = "share";
    if ((r.share & FILE_SHARE_READ) != 0) share += " read";
    if ((r.share & FILE_SHARE_WRITE) != 0) share += " write";
    if ((r.share & (FILE_SHARE_READ | FILE_SHARE_WRITE)) == 0) share += " none";
    return access + share;
}

std::optional<HANDLE> open_printer_device(const OpenRequest& request) {
    auto target = find_target(request.name);
    // An empty optional says the name is not a printer device, while INVALID_HANDLE_VALUE says it
    // is one but the open was refused.
    if (!target) return std::nullopt;
    ServedCall call("CreateFileA", target->names);
    call.set_detail(describe(request));
    const auto refuse = [&](DWORD error) {
        call.fail(error);
        return INVALID_HANDLE_VALUE;
    };
    // A device whose printer is unplugged, switched off or not there does not open.
    const bool answers = target->present && !target->printer.empty() &&
                         printers().endpoint_of_printer(target->printer) != nullptr;
    // Tested before the fault switch, so a device that does not answer gives its own error
    // whatever the switch says. An absent USB interface is a missing file, while a local port
    // exists but is not ready.
    if (!answers) return refuse(target->usb ? ERROR_FILE_NOT_FOUND : ERROR_NOT_READY);
    if (auto error = call.fault()) return refuse(*error);
    const machine::DeviceUse use{(request.access & (GENERIC_READ | GENERIC_ALL)) != 0,
                                 (request.access & (GENERIC_WRITE | GENERIC_ALL)) != 0,
                                 (request.share & FILE_SHARE_READ) != 0,
                                 (request.share & FILE_SHARE_WRITE) != 0};
    // The first name is the machine's spelling and not the caller's, so openings through different
    // spellings compete for one device.
    auto token = machine::current().part<machine::DeviceSharing>().open(target->names.front(), use);
    if (!token) return refuse(ERROR_SHARING_VIOLATION);
    // GENERIC_ALL is reduced to the read and write bits here, which lets read and write each test
    // a single bit.
    const DWORD access = (use.read ? GENERIC_READ : 0) | (use.write ? GENERIC_WRITE : 0);
    HANDLE handle = register_handle(
        std::make_shared<PrinterDevice>(target->names, target->printer, access, *token));
    call.succeed();
    return handle;
}

// Nothing calls the opener by name; initialising this constant is what registers it.
[[maybe_unused]] const bool opener_registered = [] {
    register_device_opener(open_printer_device);
    return true;
}();

}  // namespace

PrinterDevice::PrinterDevice(std::vector<std::string> names, std::string printer, DWORD access,
                             std::uint64_t sharing_token)
    : names_(std::move(names)),
      printer_(std::move(printer)),
      access_(access),
      sharing_token_(sharing_token) {}

std::shared_ptr<machine::PrinterEndpoint> PrinterDevice::endpoint() const {
    // Looked up on each use, so a printer that goes away after the open shows up as not ready at
    // the next read or write.
    return printers().endpoint_of_printer(printer_);
}

std::optional<PrinterDevice::DeviceIdAnswer> PrinterDevice::device_id() const {
    auto printer = endpoint();
    if (!printer) return std::nullopt;
    auto broken = machine::current().part<machine::Faults>().device_id_answer(names_);
    using Kind = machine::DeviceIdAnswer::Kind;
    // Without a fault the printer's own ID is used. Text replaces it, NoNul keeps it but reports
    // the terminator as missing, and the remaining kinds give an empty ID.
    const std::string text = !broken                   ? printer->device_id()
                             : broken->kind == Kind::Text ? broken->text
                             : broken->kind == Kind::NoNul ? printer->device_id()
                                                           : std::string();
    return DeviceIdAnswer{machine::Bytes(text.begin(), text.end()),
                          !broken || broken->kind != Kind::NoNul};
}

bool PrinterDevice::read(void* buffer, DWORD size, DWORD& done) {
    done = 0;
    ServedCall call("ReadFile", names_);
    // Access is checked before the fault switch, so a handle opened for writing only is denied
    // whatever the switch holds.
    if ((access_ & GENERIC_READ) == 0) return call.fail(ERROR_ACCESS_DENIED) != FALSE;
    if (auto error = call.fault()) return call.fail(*error) != FALSE;
    auto printer = endpoint();
    if (!printer) return call.fail(ERROR_NOT_READY) != FALSE;
    const machine::Bytes bytes = printer->read(size);
    // The printer may return less than was asked for, and anything beyond size is cut to fit the
    // buffer. No bytes at all still counts as success, with done at 0.
    done = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), size));
    std::copy_n(bytes.begin(), done, static_cast<std::uint8_t*>(buffer));
    call.set_data(machine::Bytes(bytes.begin(), bytes.begin() + done));
    return call.succeed() != FALSE;
}

bool PrinterDevice::write(const void* buffer, DWORD size, DWORD& done) {
    done = 0;
    ServedCall call("WriteFile", names_);
    if ((access_ & GENERIC_WRITE) == 0) return call.fail(ERROR_ACCESS_DENIED) != FALSE;
    if (auto error = call.fault()) return call.fail(*error) != FALSE;
    auto printer = endpoint();
    if (!printer) return call.fail(ERROR_NOT_READY) != FALSE;
    std::size_t count = size;
    // A limit of 10 on a write of 16 passes on 10 bytes and still succeeds, so the caller learns
    // of the short write only from done.
    if (auto limit = machine::current().part<machine::Faults>().write_limit(names_))
        count = std::min(count, *limit);
    const auto* first = static_cast<const std::uint8_t*>(buffer);
    machine::Bytes bytes(first, first + count);
    // The printer gets the bytes before they are moved into the call's record, which leaves the
    // vector unusable as data.
    printer->receive(bytes);
    done = static_cast<DWORD>(count);
    call.set_data(std::move(bytes));
    return call.succeed() != FALSE;
}

void PrinterDevice::on_close() {
    // Gives back the claim made at the open; otherwise its access and share modes would go on
    // blocking later openings.
    machine::current().part<machine::DeviceSharing>().close(sharing_token_);
}

}  // namespace win
