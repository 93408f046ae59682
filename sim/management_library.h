// The management-protocol library's side of the machine (a machine part): its sessions and
// channels to the simulated printers, found by port name or host address, and its switches. The
// stand-in kvolink12.dll forwards every entry here; every call asks the machine's fault switches
// (calls "KVOInitRtlProcs", "KvoOpen", "KvoGetObject", ...) and is recorded in its call log.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "kvolink.h"

namespace machine {
class Machine;
}

namespace sim {

class SimulatedPrinter;

class ManagementLibrary {
public:
    explicit ManagementLibrary(machine::Machine&) {}

    // Leaves an entry ("KvoGetObject", ...) out of the table that the start entry fills.
    void leave_out(const std::string& entry);
    // How many sessions are open.
    std::size_t open_sessions() const;

    // The entries. `entries` is the library's own table, copied out by init without the left-out ones.
    KvoStatus init(KvoRtlProcs* procs, DWORD procs_size, DWORD reserved, const KvoRtlProcs& entries);
    KvoStatus open(KvoOpenRequest* request, KvoHandle* session);
    KvoStatus close(KvoHandle session);
    KvoStatus open_channel(KvoHandle session, KvoHandle* channel);
    KvoStatus close_channel(KvoHandle session, KvoHandle channel);
    KvoStatus get_object(KvoHandle session, KvoHandle channel, const BYTE* oid, DWORD oid_length,
                         BYTE* buffer, DWORD buffer_size, BYTE* value_type, DWORD* value_length);
    KvoStatus set_object(KvoHandle session, KvoHandle channel, const BYTE* oid, DWORD oid_length,
                         const BYTE* value, BYTE value_type, DWORD value_length, DWORD* length);
    KvoStatus get_device_id(KvoHandle session, char* buffer, DWORD buffer_size, DWORD* length);

private:
    struct Session {
        std::string target;
        DWORD mode = 0;
        std::set<KvoHandle> channels;
    };
    // The session's printer, or a status: KVO_E_HANDLE for a session (or channel) not open,
    // KVO_E_CONNECTION when its printer no longer answers (the session is then dropped).
    KvoStatus reach(KvoHandle session, const KvoHandle* channel, std::string& target,
                    std::shared_ptr<SimulatedPrinter>& printer);
    // Forgets a session whose connection is lost.
    void drop(KvoHandle session);

    mutable std::mutex lock_;
    std::set<std::string> left_out_;
    std::map<KvoHandle, Session> sessions_;
    KvoHandle next_handle_ = 1;
};

// The machine's management library. The stand-in libraries reach every machine part through
// functions of this library, which stays loaded: a part made by code of a library that is later
// unloaded would leave the machine holding code that is gone.
ManagementLibrary& management_library();

// The simulated printer at a target: a port name (KVO_TARGET_PORT_NAME) or a network host
// address (KVO_TARGET_HOST_ADDRESS); null when none answers there.
std::shared_ptr<SimulatedPrinter> printer_at(const std::string& target, DWORD mode);

}  // namespace sim
