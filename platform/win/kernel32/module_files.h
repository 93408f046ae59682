// Module files for the module functions: finding a library's file by the search rule, opening a
// file as data, and what the dynamic loader knows about a library already in the process.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "machine/modules.h"

struct link_map;

namespace win {

// The file a LoadLibrary name stands for: a name from a root or a drive as given, one with a
// relative folder below `asking_folder`; a bare name in `asking_folder`, then in the machine's
// system folder; never in the current folder. Names match without regard to case
// where the exact file is missing. Null when there is no such regular file.
std::optional<std::string> find_module_file(const std::string& name, const std::string& asking_folder);

// A record of kind data holding the file mapped read-only, its resources read in place; null
// when the file cannot be read or holds no sound table (ERROR_FILE_NOT_FOUND or
// ERROR_BAD_EXE_FORMAT is set).
std::shared_ptr<machine::ModuleRecord> open_data_module(const std::string& path);
// Which version of a file this is (device, inode, size and modification time), "" when it
// cannot be read.
std::string file_version(const std::string& path);

struct LinkedLibrary {
    link_map* map = nullptr;
    std::string path;         // the file, the main program's own file for the program
    std::string loader_name;  // the name the loader knows it by; empty for the main program
};
// The library or program holding `address`, or null.
std::optional<LinkedLibrary> linked_library_at(const void* address);
std::string main_program_path();

// A record of kind loaded for an open `library` (a dlopen handle), with its resource table read
// from where the loader mapped it.
std::shared_ptr<machine::ModuleRecord> loaded_module_record(void* library, const std::string& path);

// An entry that `library` itself exports (not one of the libraries it depends on), or null.
void* own_symbol(void* library, const char* name);

}  // namespace win
