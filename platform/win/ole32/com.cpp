// Apartments per thread and the creation of in-process components by class id.
#include "win/ole32/com.h"

#include <cstdio>
#include <optional>

#include "machine/call_log.h"
#include "machine/faults.h"
#include "machine/machine.h"
#include "win/advapi32/registry.h"
#include "win/error.h"
#include "win/kernel32/module.h"

namespace {

// The calling thread's apartment, as COM keeps it per thread: how many entries are counted and
// of which kind.
struct Apartment {
    unsigned entries = 0;
    DWORD kind = COINIT_APARTMENTTHREADED;
};
// Each thread starts with zero entries, so one thread's CoInitialize does nothing for another.
thread_local Apartment apartment;

// The registry value that names the class's in-process server.
std::optional<std::string> inproc_server_of(REFCLSID clsid) {
    const std::string key = "SOFTWARE\\Classes\\CLSID\\" + win::guid_text(clsid) + "\\InprocServer32";
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    char value[MAX_PATH] = {};
    DWORD size = sizeof value;
    DWORD type = REG_NONE;
    // A null value name reads the key's default value, the one written as "@" in registry text.
    const LONG read = RegQueryValueExA(opened, nullptr, nullptr, &type,
                                       reinterpret_cast<LPBYTE>(value), &size);
    RegCloseKey(opened);
    // Only a non-empty REG_SZ names a server; a value too long for the buffer fails the read and
    // counts as no server.
    if (read != ERROR_SUCCESS || type != REG_SZ || value[0] == '\0') return std::nullopt;
    return std::string(value);
}

// The server library's class factory for the class, or the reason there is none.
HRESULT class_factory(REFCLSID clsid, IUnknown** factory) {
    const auto server = inproc_server_of(clsid);
    if (!server) return REGDB_E_CLASSNOTREG;
    // The library stays loaded for the machine's life, as COM keeps a server while any object of
    // it may still be alive.
    HMODULE library = LoadLibraryA(server->c_str());
    // The error is read straight away, before another call can replace it.
    if (library == nullptr) return HRESULT_FROM_WIN32(GetLastError());
    auto get_class_object =
        reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(library, DLL_GET_CLASS_OBJECT_NAME));
    if (get_class_object == nullptr) return CO_E_ERRORINDLL;
    // The factory is held as a plain IUnknown, which works because every interface begins with the
    // same three table positions.
    return get_class_object(clsid, IID_IClassFactory, reinterpret_cast<LPVOID*>(factory));
}

HRESULT create_instance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out) {
    // Checked before any lookup, so a thread outside an apartment gets this error even for an
    // unregistered class.
    if (apartment.entries == 0) return CO_E_NOTINITIALIZED;
    if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
    IUnknown* factory = nullptr;
    HRESULT hr = class_factory(clsid, &factory);
    if (FAILED(hr)) return hr;
    // Guards the table call below against a server that reports success but hands back no factory.
    if (factory == nullptr) return E_UNEXPECTED;
    using CreateInstance = HRESULT (*)(IUnknown*, LPUNKNOWN, REFIID, LPVOID*);
    // Positions 0 to 2 belong to IUnknown, so 3 is CreateInstance, the factory's first method of
    // its own.
    hr = ComMethodAt<CreateInstance>(factory, 3)(factory, outer, iid, out);
    // The factory is needed for this one object only, so its reference is given back whether or
    // not creation succeeded.
    IUnknown_Release(factory);
    if (SUCCEEDED(hr) && *out == nullptr) hr = E_UNEXPECTED;
    return hr;
}

}  // namespace

HRESULT CoInitializeEx(LPVOID, DWORD coinit) {
    // Only the COINIT_APARTMENTTHREADED bit chooses the kind; other bits in coinit are ignored.
    const DWORD kind = (coinit & COINIT_APARTMENTTHREADED) != 0 ? COINIT_APARTMENTTHREADED
                                                                : COINIT_MULTITHREADED;
    if (apartment.entries == 0) {
        // Starting from zero entries also replaces the kind, so a thread that has fully left one
        // kind may enter the other.
        apartment = Apartment{1, kind};
        return S_OK;
    }
    if (apartment.kind != kind) return RPC_E_CHANGED_MODE;
    ++apartment.entries;
    return S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
    // The check keeps the unsigned count from wrapping on an unmatched call.
    if (apartment.entries > 0) --apartment.entries;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // A fault set for this class id replaces the creation entirely: its value becomes the result,
    // and neither the registry nor the server library is touched.
    const auto fault =
        machine::current().part<machine::Faults>().strike("CoCreateInstance", {win::guid_text(clsid)});
    const HRESULT hr = fault ? static_cast<HRESULT>(*fault) : create_instance(clsid, outer, context, iid, out);
    // A component may have written to *out before failing; the caller must not see that pointer.
    if (FAILED(hr)) *out = nullptr;
    machine::CallRecord record;
    record.call = "CoCreateInstance";
    record.target = win::guid_text(clsid);
    record.detail = "interface " + win::guid_text(iid);
    // Any non-negative result counts as success, S_FALSE included, and is logged with error 0.
    record.ok = SUCCEEDED(hr);
    record.error = record.ok ? 0 : static_cast<std::uint32_t>(hr);
    machine::current().part<machine::CallLog>().add(std::move(record));
    return hr;
}

namespace win {

std::string guid_text(const GUID& guid) {
    // Exactly the registry form: 32 hex digits, 4 hyphens and 2 braces make 38 characters, plus
    // the NUL.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

}  // namespace win
