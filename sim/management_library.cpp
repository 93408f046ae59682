// The management-protocol library's sessions over the simulated printers.
#include "management_library.h"

#include <algorithm>
#include <cstring>

#include "device_id_answer.h"
#include "machine/call_log.h"
#include "machine/faults.h"
#include "machine/machine.h"
#include "machine/printers.h"
#include "management_objects.h"
#include "simulated_printer.h"

namespace sim {

namespace {

// A fault switch for this call name strikes every entry of the library alike.
constexpr const char* kAnyEntry = "kvolink12.dll";

// One entry call: asks the fault switches, and records the call with how it ended.
class EntryCall {
public:
    // The name serves twice: as the call a fault switch is set on, and as the call shown in the
    // log.
    EntryCall(const char* name, std::string target) {
        record_.call = name;
        record_.target = std::move(target);
    }
    // A library-wide switch that strikes wins, and the entry's own switch is then not asked. The
    // target is taken from the record, so an entry that knows its target must set it before
    // asking.
    std::optional<KvoStatus> fault() {
        auto& faults = machine::current().part<machine::Faults>();
        if (auto status = faults.strike(kAnyEntry, {record_.target})) return status;
        return faults.strike(record_.call, {record_.target});
    }
    void set_target(std::string target) { record_.target = std::move(target); }
    void set_detail(std::string detail) { record_.detail = std::move(detail); }
    void set_data(Bytes data) { record_.data = std::move(data); }
    // Returns the status it was given, so an exit can be written as return call.end(...). The
    // record is added only here: a path that returned without end would leave no trace in the log.
    KvoStatus end(KvoStatus status) {
        record_.ok = status == KVO_S_OK;
        record_.error = status;
        machine::current().part<machine::CallLog>().add(record_);
        return status;
    }

private:
    machine::CallRecord record_;
};

// Any mode other than the host address reads as a port name, so open calls this only after it has
// refused unknown modes.
const char* mode_text(DWORD mode) {
    return mode == KVO_TARGET_HOST_ADDRESS ? "host address" : "port name";
}

}  // namespace

ManagementLibrary& management_library() { return machine::current().part<ManagementLibrary>(); }

// The cast gives null both when no endpoint is found and when the endpoint is some other kind of
// device, so callers test for null alone.
std::shared_ptr<SimulatedPrinter> printer_at(const std::string& target, DWORD mode) {
    auto& printers = machine::current().part<machine::Printers>();
    auto endpoint = mode == KVO_TARGET_HOST_ADDRESS ? printers.endpoint_at_host(target)
                                                    : printers.endpoint_on_port(target);
    return std::dynamic_pointer_cast<SimulatedPrinter>(endpoint);
}

// Works on tables filled from now on; a table that init has already filled keeps its pointer. The
// name must match one of those listed in init, or it has no effect.
void ManagementLibrary::leave_out(const std::string& entry) {
    std::lock_guard guard(lock_);
    left_out_.insert(entry);
}

// A session whose printer has gone still counts until a call on it notices the loss and drops it.
std::size_t ManagementLibrary::open_sessions() const {
    std::lock_guard guard(lock_);
    return sessions_.size();
}

KvoStatus ManagementLibrary::init(KvoRtlProcs* procs, DWORD procs_size, DWORD,
                                  const KvoRtlProcs& entries) {
    EntryCall call("KVOInitRtlProcs", "");
    if (auto status = call.fault()) return call.end(*status);
    // A larger table is accepted, but only the first sizeof(KvoRtlProcs) bytes are written.
    if (!procs || procs_size < sizeof(KvoRtlProcs)) return call.end(KVO_E_INVALIDARG);
    *procs = entries;
    std::lock_guard guard(lock_);
    // The slot is a generic reference because the entries have different function pointer types.
    // The whole table is copied first, then the left-out slots are cleared.
    auto leave = [&](const char* name, auto& slot) {
        if (left_out_.count(name)) slot = nullptr;
    };
    leave("KvoOpen", procs->KvoOpen);
    leave("KvoClose", procs->KvoClose);
    leave("KvoOpenChannel", procs->KvoOpenChannel);
    leave("KvoCloseChannel", procs->KvoCloseChannel);
    leave("KvoGetObject", procs->KvoGetObject);
    leave("KvoSetObject", procs->KvoSetObject);
    leave("KvoGetDeviceId", procs->KvoGetDeviceId);
    return call.end(KVO_S_OK);
}

KvoStatus ManagementLibrary::open(KvoOpenRequest* request, KvoHandle* session) {
    // A null request or target becomes an empty text, so that even a refused call can be recorded.
    const std::string target = request && request->target ? request->target : "";
    EntryCall call("KvoOpen", target);
    // The request size must match exactly, whereas init accepts a larger table.
    if (!request || !session || !request->target || request->size != sizeof(KvoOpenRequest) ||
        (request->mode != KVO_TARGET_PORT_NAME && request->mode != KVO_TARGET_HOST_ADDRESS))
        return call.end(KVO_E_INVALIDARG);
    call.set_detail(mode_text(request->mode));
    if (auto status = call.fault()) return call.end(*status);
    // An empty target counts as a target not found, not as a bad argument. The printer found here
    // is not kept: the session stores only the target and mode, and later calls look the printer
    // up again.
    if (target.empty() || !printer_at(target, request->mode)) return call.end(KVO_E_NOTARGET);
    std::lock_guard guard(lock_);
    // Sessions and channels draw on one counter: the first session gets 1, its channel 2 and the
    // next session 3.
    const KvoHandle handle = next_handle_++;
    sessions_[handle] = Session{target, request->mode, {}};
    *session = handle;
    return call.end(KVO_S_OK);
}

KvoStatus ManagementLibrary::close(KvoHandle session) {
    EntryCall call("KvoClose", "");
    std::lock_guard guard(lock_);
    auto it = sessions_.find(session);
    if (it == sessions_.end()) return call.end(KVO_E_HANDLE);
    // The target is copied into the record before the erase, which destroys the session together
    // with its set of channels.
    call.set_target(it->second.target);
    sessions_.erase(it);
    return call.end(KVO_S_OK);
}

KvoStatus ManagementLibrary::open_channel(KvoHandle session, KvoHandle* channel) {
    EntryCall call("KvoOpenChannel", "");
    std::string target;
    std::shared_ptr<SimulatedPrinter> printer;
    // No channel exists yet, so null tells reach to check the session alone. The test relies on
    // KVO_S_OK being zero, here and in the other entries.
    if (auto status = reach(session, nullptr, target, printer)) return call.end(status);
    call.set_target(target);
    if (!channel) return call.end(KVO_E_INVALIDARG);
    if (auto status = call.fault()) {
        // A lost connection produced by a fault switch ends the session just as a vanished printer
        // does. This must come before the lock is taken, because drop takes it too.
        if (*status == KVO_E_CONNECTION) drop(session);
        return call.end(*status);
    }
    std::lock_guard guard(lock_);
    // reach has released the lock, so another thread may have closed the session since; it is
    // looked up again before it is changed.
    auto it = sessions_.find(session);
    if (it == sessions_.end()) return call.end(KVO_E_HANDLE);
    const KvoHandle handle = next_handle_++;
    it->second.channels.insert(handle);
    *channel = handle;
    return call.end(KVO_S_OK);
}

KvoStatus ManagementLibrary::close_channel(KvoHandle session, KvoHandle channel) {
    EntryCall call("KvoCloseChannel", "");
    std::lock_guard guard(lock_);
    auto it = sessions_.find(session);
    // The erase both tests and removes: it returns 0 when the channel is not one of this
    // session's, even if another session holds it.
    if (it == sessions_.end() || !it->second.channels.erase(channel)) return call.end(KVO_E_HANDLE);
    call.set_target(it->second.target);
    return call.end(KVO_S_OK);
}

// Takes the lock itself, and a std::mutex cannot be locked twice by one thread, so the caller must
// not hold it. Dropping a session already gone does nothing.
void ManagementLibrary::drop(KvoHandle session) {
    std::lock_guard guard(lock_);
    sessions_.erase(session);
}

KvoStatus ManagementLibrary::reach(KvoHandle session, const KvoHandle* channel, std::string& target,
                                   std::shared_ptr<SimulatedPrinter>& printer) {
    DWORD mode = 0;
    {
        // This guard must end with its block: the printer is looked up without the lock, and drop
        // below needs to take it.
        std::lock_guard guard(lock_);
        auto it = sessions_.find(session);
        if (it == sessions_.end()) return KVO_E_HANDLE;
        if (channel && !it->second.channels.count(*channel)) return KVO_E_HANDLE;
        target = it->second.target;
        mode = it->second.mode;
    }
    printer = printer_at(target, mode);
    if (printer) return KVO_S_OK;
    // The printer was switched off or taken away: the connection is lost.
    drop(session);
    return KVO_E_CONNECTION;
}

KvoStatus ManagementLibrary::get_object(KvoHandle session, KvoHandle channel, const BYTE* oid,
                                        DWORD oid_length, BYTE* buffer, DWORD buffer_size,
                                        BYTE* value_type, DWORD* value_length) {
    EntryCall call("KvoGetObject", "");
    std::string target;
    std::shared_ptr<SimulatedPrinter> printer;
    if (auto status = reach(session, &channel, target, printer)) return call.end(status);
    call.set_target(target);
    // A null buffer is accepted with size 0, which lets a caller ask for the type and length
    // alone: a 10-byte value then copies nothing, reports 10 and succeeds.
    if (!oid || oid_length == 0 || !value_type || !value_length || (!buffer && buffer_size != 0))
        return call.end(KVO_E_INVALIDARG);
    const Oid id(oid, oid + oid_length);
    call.set_detail(oid_text(id));
    if (auto status = call.fault()) {
        if (*status == KVO_E_CONNECTION) drop(session);
        return call.end(*status);
    }
    ManagedObject object;
    // The caller's outputs are written only after the printer has answered, so a failed read
    // leaves them unchanged.
    if (auto status = printer->get_object(id, object)) return call.end(status);
    // A small buffer gets what fits; the length says how long the value is.
    const auto copied = std::min<std::size_t>(object.value.size(), buffer_size);
    if (copied) std::memcpy(buffer, object.value.data(), copied);
    *value_type = object.type;
    *value_length = static_cast<DWORD>(object.value.size());
    // The log gets the whole value, even when the caller's buffer took only part of it.
    call.set_data(object.value);
    return call.end(KVO_S_OK);
}

KvoStatus ManagementLibrary::set_object(KvoHandle session, KvoHandle channel, const BYTE* oid,
                                        DWORD oid_length, const BYTE* value, BYTE value_type,
                                        DWORD value_length, DWORD* length) {
    EntryCall call("KvoSetObject", "");
    std::string target;
    std::shared_ptr<SimulatedPrinter> printer;
    if (auto status = reach(session, &channel, target, printer)) return call.end(status);
    call.set_target(target);
    if (!oid || oid_length == 0 || (!value && value_length != 0)) return call.end(KVO_E_INVALIDARG);
    const Oid id(oid, oid + oid_length);
    const Bytes bytes(value, value + value_length);
    call.set_detail(oid_text(id) + " type " + std::to_string(value_type));
    // The value is recorded before the fault switches are asked, so a write they stop still shows
    // what was sent.
    call.set_data(bytes);
    if (auto status = call.fault()) {
        if (*status == KVO_E_CONNECTION) drop(session);
        return call.end(*status);
    }
    const auto status = printer->set_object(id, value_type, bytes);
    // The length is an optional output and is set only when the printer accepted the write.
    if (status == KVO_S_OK && length) *length = value_length;
    return call.end(status);
}

KvoStatus ManagementLibrary::get_device_id(KvoHandle session, char* buffer, DWORD buffer_size,
                                           DWORD* length) {
    EntryCall call("KvoGetDeviceId", "");
    std::string target;
    std::shared_ptr<SimulatedPrinter> printer;
    if (auto status = reach(session, nullptr, target, printer)) return call.end(status);
    call.set_target(target);
    if (!buffer || buffer_size == 0 || !length) return call.end(KVO_E_INVALIDARG);
    if (auto status = call.fault()) {
        if (*status == KVO_E_CONNECTION) drop(session);
        return call.end(*status);
    }
    // The answer is composed for this buffer size, and the copy below relies on its bytes fitting.
    // The reported length is a field of its own, not the number of bytes copied.
    const auto answer = device_id_answer(*printer, {target}, buffer_size);
    std::memcpy(buffer, answer.bytes.data(), answer.bytes.size());
    *length = static_cast<DWORD>(answer.length);
    call.set_data(answer.bytes);
    return call.end(KVO_S_OK);
}

}  // namespace sim
