// Where a module file keeps its resources, found without running any of the file: a .res file
// (a ".rsc" resource module), or the .res bytes in their own section of an ELF library or program.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "win/types.h"

namespace win {

// The section that the build places a module's .res bytes in (a C identifier, so the linker
// keeps it as a section of its own).
inline constexpr char kResourceSectionName[] = "pt_resources";

struct ResourcePlace {
    std::span<const BYTE> table;  // inside the file's bytes; empty when the module has none
    std::uint64_t address = 0;    // where an ELF image maps the table, relative to its load base
    bool is_elf = false;
};

// Finds the resources in a whole file's bytes. Null when the file is neither a .res file nor a
// well-formed 64-bit little-endian ELF file (headers, section names and the section all inside
// the file; a loaded section inside a loaded segment).
std::optional<ResourcePlace> locate_resource_table(std::span<const BYTE> file);

}  // namespace win
