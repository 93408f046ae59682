// kvolink12.dll: the stand-in of the maker's management-protocol library. Its start entry fills
// the caller's entry table; every entry works on the machine's simulated printers.
#include "kvolink.h"
#include "management_library.h"

namespace {

sim::ManagementLibrary& library() { return sim::management_library(); }

KvoStatus KvoOpen(KvoOpenRequest* request, KvoHandle* session) {
    return library().open(request, session);
}

KvoStatus KvoClose(KvoHandle session) { return library().close(session); }

KvoStatus KvoOpenChannel(KvoHandle session, DWORD, DWORD, DWORD, DWORD, KvoHandle* channel) {
    return library().open_channel(session, channel);
}

KvoStatus KvoCloseChannel(KvoHandle session, KvoHandle channel) {
    return library().close_channel(session, channel);
}

KvoStatus KvoGetObject(KvoHandle session, KvoHandle channel, const BYTE* oid, DWORD oid_length,
                       BYTE* buffer, DWORD buffer_size, BYTE* value_type, DWORD* value_length) {
    return library().get_object(session, channel, oid, oid_length, buffer, buffer_size, value_type,
                                value_length);
}

KvoStatus KvoSetObject(KvoHandle session, KvoHandle channel, const BYTE* oid, DWORD oid_length,
                       const BYTE* value, BYTE value_type, DWORD value_length, BYTE*, DWORD,
                       DWORD* length) {
    return library().set_object(session, channel, oid, oid_length, value, value_type, value_length,
                                length);
}

KvoStatus KvoGetDeviceId(KvoHandle session, char* buffer, DWORD buffer_size, DWORD* length, DWORD) {
    return library().get_device_id(session, buffer, buffer_size, length);
}

// The slots no caller uses answer that there is nothing there.
KvoStatus KvoReserved() { return KVO_E_NOENTRY; }

}  // namespace

// The start entry, exported undecorated: an ELF name cannot carry the "@12" of its Windows form.
extern "C" __attribute__((visibility("default"))) KvoStatus KVOInitRtlProcs(KvoRtlProcs* procs,
                                                                          DWORD procs_size,
                                                                          DWORD reserved) {
    static constexpr KvoRtlProcs entries = {
        KvoOpen,     KvoClose,    KvoReserved, KvoOpenChannel, KvoCloseChannel, KvoReserved,
        KvoGetObject, KvoReserved, KvoReserved, KvoSetObject,  KvoReserved,     KvoReserved,
        KvoReserved, KvoReserved, KvoReserved, KvoGetDeviceId, KvoReserved,
    };
    return library().init(procs, procs_size, reserved, entries);
}
