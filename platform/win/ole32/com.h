// The COM subset: result codes, apartments per thread, interfaces as objects whose function table
// is called by position, and in-process components created by class id.
//
// An in-process component is a library that exports DllGetClassObject. The machine's registry
// names it for its class id, as Windows keeps it below HKEY_CLASSES_ROOT:
//   [registry HKLM\SOFTWARE\Classes\CLSID\{6F3C2A10-...}\InprocServer32]
//   @ = tvusage.dll
// CoCreateInstance loads that library (a bare name is looked up as LoadLibraryA looks it up),
// asks it for the class's factory and has the factory make the object.
#pragma once

#include <string>

#include "win/guid.h"
#include "win/types.h"

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
inline constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9);
inline constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106);

// A Windows error code as a result code of the FACILITY_WIN32 kind.
inline constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
    return error == 0 ? S_OK : static_cast<HRESULT>((error & 0xFFFF) | 0x80070000);
}

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

// Apartment kinds of CoInitializeEx.
inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// Where a class may run; only in-process servers exist here.
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;

// One entry of an interface's function table; cast it to the method's real type (its first
// parameter is the interface pointer) before calling.
using COMMETHOD = void (*)();

// Every interface: a pointer to its function table. Positions 0, 1 and 2 are QueryInterface,
// AddRef and Release; an interface's own methods follow in its declared order.
struct IUnknown {
    const COMMETHOD* lpVtbl;
};
using LPUNKNOWN = IUnknown*;

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000,
                                     {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000001-0000-0000-C000-000000000046}: CreateInstance at position 3, LockServer at 4.
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000,
                                          {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The method at `position` of an object's function table, as its real type `Method`.
template <class Method>
Method ComMethodAt(IUnknown* object, int position) {
    return reinterpret_cast<Method>(object->lpVtbl[position]);
}

inline HRESULT IUnknown_QueryInterface(IUnknown* object, REFIID iid, void** out) {
    return ComMethodAt<HRESULT (*)(IUnknown*, REFIID, void**)>(object, 0)(object, iid, out);
}
inline ULONG IUnknown_AddRef(IUnknown* object) {
    return ComMethodAt<ULONG (*)(IUnknown*)>(object, 1)(object);
}
inline ULONG IUnknown_Release(IUnknown* object) {
    return ComMethodAt<ULONG (*)(IUnknown*)>(object, 2)(object);
}

// What an in-process server exports.
using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID clsid, REFIID iid, LPVOID* out);
inline constexpr char DLL_GET_CLASS_OBJECT_NAME[] = "DllGetClassObject";

// Enters the calling thread into an apartment: S_OK the first time, S_FALSE for each further
// call of the same kind (each one counted, each to be matched by CoUninitialize), and
// RPC_E_CHANGED_MODE, counting nothing, when the thread is already in the other kind.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coinit);
// A single-threaded apartment.
HRESULT CoInitialize(LPVOID reserved);
// Takes back one counted entry; the last one leaves the apartment. Nothing happens on a thread
// that is in none.
void CoUninitialize();

// *out := the new object's `iid` interface. Fails with CO_E_NOTINITIALIZED outside an
// apartment, REGDB_E_CLASSNOTREG when the class has no in-process server in the registry (or
// `context` does not allow one), the library's load error or CO_E_ERRORINDLL when it does not
// load or exports no DllGetClassObject, or what the component answers (E_NOINTERFACE,
// CLASS_E_NOAGGREGATION, ...); *out is then null. Each call is recorded in the machine's call
// log as "CoCreateInstance" on the class id in registry form.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out);

namespace win {

// A GUID in registry form, upper case: "{6F3C2A10-0B1D-4E5F-8A9B-0C1D2E3F4A5B}".
std::string guid_text(const GUID& guid);

}  // namespace win
