// The machine's module table: the libraries loaded or opened as data, with their reference counts
// and resource tables, the built-in system modules and which of their entries this machine hides,
// and the machine's system folder. The [modules] section of machine.ini:
//   system_folder = C:\WINDOWS\system32     where bare library names are looked up after the
//                                           asking module's folder (this is the default)
//   hide = WINSPOOL.DRV!XcvDataW, OTHER.DLL  built-in modules or entries that this Windows lacks
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "machine/resource_table.h"
#include "win/types.h"

namespace machine {

class CodePage;
class Machine;

struct ModuleRecord {
    enum class Kind { loaded, data, system };
    Kind kind = Kind::loaded;
    std::string path;           // the file; a system module: its name in upper case
    void* library = nullptr;    // the dlopen handle of a loaded module
    int references = 1;
    // A data module's file, mapped read-only, which its resources point into; and which version
    // of the file it is (device, inode, size, time), so a file opened again is shared only while
    // it is unchanged.
    std::shared_ptr<const void> image;
    std::string version;
    ResourceTable resources;
};

class Modules {
public:
    explicit Modules(Machine& machine);

    // The system folder on the host, or nothing (a machine made in code without one).
    std::optional<std::string> system_folder() const;
    // A system path ("C:\WINDOWS\system32") or a host path.
    void set_system_folder(const std::string& folder);

    // Hides an entry of a built-in module, or the whole module for an empty entry.
    void hide_system_entry(const std::string& module, const std::string& entry = {});
    bool hidden(const std::string& module, const std::string& entry = {}) const;

    // Adds a record and answers its new handle.
    HMODULE add(std::shared_ptr<ModuleRecord> record);
    std::shared_ptr<ModuleRecord> find(HMODULE module) const;
    // The loaded module with that dlopen handle, or null.
    HMODULE find_library(void* library) const;
    // The loaded module whose file name (without its folder) is `name`, case ignored, or null.
    HMODULE find_file_name(const std::string& name) const;
    // The loaded module of that file (a full host path), or null.
    HMODULE find_path(const std::string& path) const;
    // The module open as data of that file and version, or null.
    HMODULE find_data(const std::string& path, const std::string& version) const;
    // The record of the platform's built-in module of that name (made on first use), or null
    // when this machine hides it. The platform asks only for names it has a module of.
    HMODULE system_module(const std::string& name);
    // One more reference to a loaded module; false when the handle is unknown.
    bool add_reference(HMODULE module);
    // Drops one reference; answers the record when that was the last, removed from the table.
    std::shared_ptr<ModuleRecord> release(HMODULE module);

    // Held across a whole load or unload, module entries included, as Windows holds its loader
    // lock: an entry may load further libraries on the same thread.
    std::recursive_mutex& loader_lock() { return loader_lock_; }

private:
    // Module names are matched in the machine's code page, as the loader matches them.
    const CodePage& code_page() const;
    bool hidden_locked(const std::string& module, const std::string& entry) const;
    HMODULE add_locked(std::shared_ptr<ModuleRecord> record);

    Machine& machine_;
    mutable std::mutex lock_;
    std::recursive_mutex loader_lock_;
    std::string system_folder_ = "C:\\WINDOWS\\system32";
    std::set<std::string> hidden_;  // "MODULE" or "MODULE!Entry", module upper-case
    std::unordered_map<ULONG_PTR, std::shared_ptr<ModuleRecord>> records_;
    ULONG_PTR next_handle_ = 0x10000;
};

}  // namespace machine
