// LoadLibrary and its companions over the machine's module table and the dynamic loader.
#include "win/kernel32/module.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "machine/faults.h"
#include "machine/machine.h"
#include "machine/modules.h"
#include "win/error.h"
#include "win/kernel32/module_files.h"
#include "win/kernel32/module_records.h"
#include "win/kernel32/system_modules.h"

namespace win {
namespace {

// Resolves library names to module handles and keeps the machine's module table in step with the
// dynamic loader. A load goes from the built-in modules to a file search, then either maps the
// file as data or opens it with dlopen and registers it. Registration, loading and freeing change
// the table under its loader lock, and module entries run while that lock is held. GetProcAddress
// and GetModuleFileNameA start from the record behind a handle and branch on its kind: system,
// loaded or data.
machine::Modules& modules() { return machine::current().part<machine::Modules>(); }

// The built-in module of that name, or null when the platform has none or the machine hides it.
HMODULE built_in_module(const std::string& name) {
    return is_system_module(name) ? modules().system_module(name) : nullptr;
}

bool names_a_path(const std::string& name) {
    // A colon counts too, so a drive-relative name such as "C:x.dll" is not taken for a bare name.
    return name.find_first_of("/\\") != std::string::npos || name.find(':') != std::string::npos;
}

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The folder of the module that holds `caller`: where a bare library name is looked for first.
std::string asking_folder(const void* caller) {
    auto library = linked_library_at(caller);
    return library ? folder_of(library->path) : std::string();
}

template <class Function>
Function as_function(void* symbol) {
    Function f = nullptr;
    static_assert(sizeof f == sizeof symbol);
    // Copying the bits avoids a direct cast between object and function pointers, which C++
    // supports only conditionally; the assertion holds the two sizes equal.
    std::memcpy(&f, &symbol, sizeof f);
    return f;
}

// Runs the module's entry, if it exports one; false when it refused an attach.
bool run_module_entry(HMODULE module, const machine::ModuleRecord& record, DWORD reason) {
    // Only the library's own export counts. Otherwise a library without an entry would run that of
    // one it depends on.
    void* symbol = own_symbol(record.library, PT_MODULE_ENTRY_NAME);
    if (symbol == nullptr) return true;
    return as_function<PT_MODULE_ENTRY>(symbol)(module, reason, nullptr) != FALSE;
}

// Registers an open library (a dlopen handle whose reference passes to the table) and runs its
// entry; a library already in the table gains a reference instead. Call under the loader lock.
HMODULE register_library(void* library, const std::string& path, bool count_reference) {
    auto& table = modules();
    // dlopen gives the same handle for a library that is already open but counts one more
    // reference. Closing that extra one leaves the table's record with a single loader reference,
    // however often the library is loaded.
    if (HMODULE existing = table.find_library(library)) {
        ::dlclose(library);
        if (count_reference) table.add_reference(existing);
        return existing;
    }
    auto record = loaded_module_record(library, path);
    HMODULE module = table.add(record);
    // The record goes into the table before the entry runs, so the entry is called with a handle
    // that is already known. A refused attach undoes both steps, the table entry first and the
    // loader reference second.
    if (!run_module_entry(module, *record, DLL_PROCESS_ATTACH)) {
        table.release(module);
        ::dlclose(library);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return module;
}

HMODULE main_program() {
    auto& table = modules();
    std::lock_guard loader(table.loader_lock());
    // A null name gives the handle of the program itself. The first call adds its record, and
    // later calls find it and drop the extra reference.
    void* self = ::dlopen(nullptr, RTLD_NOW);
    if (HMODULE existing = table.find_library(self)) {
        ::dlclose(self);
        return existing;
    }
    return table.add(loaded_module_record(self, main_program_path()));
}

HMODULE load(LPCSTR name, DWORD flags, const void* caller) {
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // One of these flags is enough to treat the file as plain data: it is not passed to dlopen and
    // no entry runs.
    const bool as_data = (flags & (DONT_RESOLVE_DLL_REFERENCES | LOAD_LIBRARY_AS_DATAFILE |
                                   LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE)) != 0;
    auto& table = modules();
    std::lock_guard loader(table.loader_lock());
    // A built-in module wins over a file of the same bare name, even one in the caller's folder,
    // and gains no reference here. Data loads skip this step because they need a real file to map.
    if (!as_data && !names_a_path(name))
        if (HMODULE system = built_in_module(name)) return system;
    auto path = find_module_file(name, asking_folder(caller));
    if (!path) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The lookup uses the file's version as well as its path, so a file replaced on disk since the
    // last load gets a mapping of its own.
    if (as_data) {
        // A file open as data already is shared, counted, and unmapped at its last free.
        if (HMODULE open = table.find_data(*path, file_version(*path))) {
            table.add_reference(open);
            return open;
        }
        auto record = open_data_module(*path);
        return record ? table.add(std::move(record)) : nullptr;
    }
    // RTLD_NOW makes unresolved symbols fail here and not at a later call, and RTLD_LOCAL keeps
    // the library's symbols from serving libraries loaded after it.
    void* library = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    return register_library(library, *path, true);
}

// Tries the exact name, then the undecorated form of a stdcall name.
template <class Lookup>
FARPROC lookup_entry(const std::string& name, Lookup lookup) {
    if (FARPROC found = lookup(name)) return found;
    const std::string plain(undecorated_stdcall_name(name));
    return plain != name ? lookup(plain) : nullptr;
}

}  // namespace

std::string_view undecorated_stdcall_name(std::string_view name) {
    const auto at = name.rfind('@');
    // "_Open@12" has its at sign at index 5 and digits after it, so the result is "Open". "_@12"
    // has nothing between the marks and "_Open@x" no number, so both come back unchanged. The
    // result is a view into the argument and must not outlive it.
    if (name.size() < 4 || name[0] != '_' || at == std::string_view::npos || at < 2 ||
        at + 1 == name.size())
        return name;
    const auto digits = name.substr(at + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return name;
    return name.substr(1, at - 1);
}

HMODULE register_linked_module(const void* address) {
    auto linked = linked_library_at(address);
    if (!linked) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The program has no loader name, and dlopen takes null for it. RTLD_NOLOAD yields a handle
    // only for what is already in the process, so this never loads anything.
    const bool is_program = linked->loader_name.empty();
    void* library = ::dlopen(is_program ? nullptr : linked->loader_name.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard loader(modules().loader_lock());
    // Passing false means that registering the same library again leaves its table count alone;
    // only explicit loads add to it.
    return register_library(library, linked->path, false);
}

std::shared_ptr<machine::ModuleRecord> find_module_record(HMODULE module) {
    return modules().find(module != nullptr ? module : main_program());
}

}  // namespace win

using win::find_module_record;

namespace {

// A fault switch on the call for this name, as a library or entry that is not there.
bool struck(const char* call, LPCSTR name, DWORD error) {
    // A name that is really a small integer must be caught before it is turned into a string,
    // which would read from that number as an address.
    if (name == nullptr || IS_INTRESOURCE(name) ||
        !machine::current().part<machine::Faults>().strike(call, {name}))
        return false;
    SetLastError(error);
    return true;
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR name) {
    if (struck("LoadLibraryA", name, ERROR_MOD_NOT_FOUND)) return nullptr;
    // The return address has to be taken in the exported function itself. Inside load it would
    // point into the platform library, and the search would start in the wrong folder.
    return win::load(name, 0, __builtin_return_address(0));
}

HMODULE LoadLibraryExA(LPCSTR name, HANDLE file, DWORD flags) {
    if (file != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return win::load(name, flags, __builtin_return_address(0));
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    auto record = find_module_record(module);
    if (record == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    FARPROC found = nullptr;
    // Ordinals and null names skip the lookup, and a data module matches neither branch below, so
    // all of these end as ERROR_PROC_NOT_FOUND.
    if (name != nullptr && !IS_INTRESOURCE(name)) {
        // One use of the switch per call: it knows the entry by its name and, in a loaded
        // library, by the library's file name too.
        std::vector<std::string> names{name};
        // Without a slash, npos + 1 wraps to 0 and the whole path serves as the file name.
        if (record->kind == machine::ModuleRecord::Kind::loaded)
            names.push_back(record->path.substr(record->path.find_last_of('/') + 1));
        if (auto error = machine::current().part<machine::Faults>().strike("GetProcAddress", names)) {
            // A switch that carries no error code of its own still leaves a real error behind.
            SetLastError(*error != 0 ? *error : ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        if (record->kind == machine::ModuleRecord::Kind::system) {
            auto& table = win::modules();
            found = win::lookup_entry(name, [&](const std::string& entry) -> FARPROC {
                // Hiding is checked for each spelling tried, the decorated name and then the plain
                // one.
                return table.hidden(record->path, entry) ? nullptr
                                                         : win::system_module_entry(record->path, entry);
            });
        } else if (record->kind == machine::ModuleRecord::Kind::loaded) {
            found = win::lookup_entry(name, [&](const std::string& entry) {
                return win::as_function<FARPROC>(win::own_symbol(record->library, entry.c_str()));
            });
        }
    }
    if (found == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
    return found;
}

BOOL FreeLibrary(HMODULE module) {
    auto& table = win::modules();
    std::lock_guard loader(table.loader_lock());
    auto record = table.find(module);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Decided before the release, while the count still includes this reference: at 2 a free only
    // lowers the count, at 1 it also unloads.
    const bool unloads = record->kind == machine::ModuleRecord::Kind::loaded && record->references == 1;
    // The detach entry runs while the library is still mapped and its handle still in the table.
    // Its answer is ignored, as a detach cannot be refused.
    if (unloads) win::run_module_entry(module, *record, DLL_PROCESS_DETACH);
    // The local record keeps the dlopen handle within reach after the table has let go of it.
    if (table.release(module) != nullptr && unloads) ::dlclose(record->library);
    return TRUE;
}

HMODULE GetModuleHandleA(LPCSTR name) {
    if (name == nullptr) return win::main_program();
    auto& table = win::modules();
    HMODULE found = nullptr;
    if (win::names_a_path(name)) {
        if (auto path = win::find_module_file(name, {})) found = table.find_path(*path);
    } else {
        found = win::built_in_module(name);
        // Only modules already in the table are found, and the caller gains no reference to free.
        if (found == nullptr) found = table.find_file_name(name);
    }
    if (found == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
    return found;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    auto record = find_module_record(module);
    if (record == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A built-in system module lives in the platform library's own file.
    static const char inside_the_platform = 0;
    // The address of a static in this code lies inside the platform library, which lets the loader
    // name that library's file.
    const std::string path = record->kind == machine::ModuleRecord::Kind::system
                                 ? win::linked_library_at(&inside_the_platform)->path
                                 : record->path;
    // Strictly less leaves room for the terminator: a path of 10 characters needs a size of 11 and
    // returns 10. With a size of 10, 9 characters and the terminator are stored and 10 is
    // returned, so a result equal to the size means the path was cut.
    if (path.size() < size) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
