// Modules: loading libraries by name or path, their entries, their file names, and the built-in
// system modules of the platform layer.
//
// A library's module entry: when a library exports `pt_module_entry` (a PT_MODULE_ENTRY), it is
// called with DLL_PROCESS_ATTACH once after the library is loaded and registered, and with
// DLL_PROCESS_DETACH before its last FreeLibrary unloads it; an attach that answers FALSE makes
// the load fail (ERROR_DLL_INIT_FAILED). A library opened as data runs nothing.
#pragma once

#include <string_view>

#include "win/types.h"

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;

inline constexpr DWORD DONT_RESOLVE_DLL_REFERENCES = 0x00000001;
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;
inline constexpr DWORD LOAD_LIBRARY_AS_IMAGE_RESOURCE = 0x00000020;
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE = 0x00000040;

inline constexpr DWORD ERROR_DLL_INIT_FAILED = 1114;

using PT_MODULE_ENTRY = BOOL (*)(HINSTANCE instance, DWORD reason, LPVOID reserved);
inline constexpr char PT_MODULE_ENTRY_NAME[] = "pt_module_entry";

// A bare name is looked up in the folder of the module that calls (the code that makes the call:
// a function that only forwards its caller's name as its last act may be seen through), then in the machine's system
// folder, never in the current directory; a name with a folder in it is used as given. Names
// match without regard to case where the exact file is missing. A built-in system module of that
// name ("WINSPOOL.DRV") answers first. Loading a library again counts one more reference.
HMODULE LoadLibraryA(LPCSTR name);
// With DONT_RESOLVE_DLL_REFERENCES, LOAD_LIBRARY_AS_DATAFILE or LOAD_LIBRARY_AS_IMAGE_RESOURCE
// the file is only read for its resource table (a library or a bare ".rsc" table), never run;
// any other file fails with ERROR_BAD_EXE_FORMAT. `file` must be null.
HMODULE LoadLibraryExA(LPCSTR name, HANDLE file, DWORD flags);
// An exported entry by name: the exact name, then the undecorated form of a stdcall name. The
// machine's fault switch "GetProcAddress" (target: the entry's name or the library's file name)
// hides an entry of a loaded library, as a library of another version would lack it.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
// A loaded module (not one opened as data) by file name, case ignored; null: the main program.
HMODULE GetModuleHandleA(LPCSTR name);
// The module's full path (null: the main program). A path that does not fit is cut to size - 1
// characters and a NUL; the answer is then `size`, with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

namespace win {

// The name a stand-in library exports for a Windows stdcall name: "_Name@12" -> "Name"; any
// other name answers itself.
std::string_view undecorated_stdcall_name(std::string_view name);

// Adds an entry to a built-in system module (made on first use). The platform's own units call
// this at start-up, e.g. the spooler: register_system_module_entry("WINSPOOL.DRV", "XcvDataW",
// reinterpret_cast<FARPROC>(&XcvDataW)).
void register_system_module_entry(const char* module, const char* entry, FARPROC address);

// Registers a library that is already in the process because the program links it directly, as
// LoadLibraryA would have: `address` is anything inside it (a function of it). Its module entry
// runs once, the first time. Answers its module, or null when the address is in no library.
HMODULE register_linked_module(const void* address);

}  // namespace win
