// Finding the resource section of an ELF file by its section headers, every offset checked.
#include "win/module_image.h"

#include <elf.h>

#include <cstring>
#include <string_view>

#include "win/resource_table.h"

namespace win {
namespace {

// Locates a module's resource bytes in a file image without loading it. A .res file is its own
// table; an ELF file is walked through its section headers, each name being looked up in the
// section-name table, until the resource section turns up. The section must then lie inside the
// file and inside a loaded segment, since callers may read it from either place. Structures are
// copied out by read_at, which yields null when they do not fit.
template <class T>
std::optional<T> read_at(std::span<const BYTE> file, std::uint64_t offset) {
    // Comparing the remaining room avoids adding sizeof(T) to the offset, a sum that could wrap
    // around.
    if (offset > file.size() || file.size() - offset < sizeof(T)) return std::nullopt;
    T value;
    // Copied because the offset may not be aligned for T.
    std::memcpy(&value, file.data() + offset, sizeof(T));
    return value;
}

std::optional<Elf64_Shdr> section_header(std::span<const BYTE> file, const Elf64_Ehdr& header,
                                         std::uint64_t index) {
    if (index >= header.e_shnum) return std::nullopt;
    return read_at<Elf64_Shdr>(file, header.e_shoff + index * sizeof(Elf64_Shdr));
}

// The section's name from the section-name table; null when it is not inside that table.
std::optional<std::string_view> section_name(std::span<const BYTE> file, const Elf64_Shdr& names,
                                             std::uint32_t offset) {
    if (names.sh_type != SHT_STRTAB || names.sh_offset > file.size() ||
        names.sh_size > file.size() - names.sh_offset || offset >= names.sh_size)
        return std::nullopt;
    const char* start = reinterpret_cast<const char*>(file.data() + names.sh_offset + offset);
    const std::size_t room = names.sh_size - offset;
    // The search stops at the table's end, so a name without its terminating NUL is rejected, not
    // read past the table.
    const void* end = std::memchr(start, '\0', room);
    if (end == nullptr) return std::nullopt;
    return std::string_view(start, static_cast<const char*>(end) - start);
}

// Measures against p_filesz, not the size in memory, so the section is backed by file bytes. With
// a segment at 0x1000 holding 0x500 bytes, a section at 0x1400 of size 0x100 just fits (0x400 <=
// 0x400); size 0x101 does not.
bool inside_loaded_segment(std::span<const BYTE> file, const Elf64_Ehdr& header,
                           const Elf64_Shdr& section) {
    if (header.e_phentsize != sizeof(Elf64_Phdr)) return false;
    for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
        auto segment = read_at<Elf64_Phdr>(file, header.e_phoff + i * sizeof(Elf64_Phdr));
        if (!segment) return false;
        if (segment->p_type != PT_LOAD) continue;
        // The first two comparisons must come first: they keep both subtractions in the third from
        // going below zero.
        if (section.sh_addr >= segment->p_vaddr && section.sh_size <= segment->p_filesz &&
            section.sh_addr - segment->p_vaddr <= segment->p_filesz - section.sh_size)
            return true;
    }
    return false;
}

std::optional<ResourcePlace> locate_in_elf(std::span<const BYTE> file) {
    auto header = read_at<Elf64_Ehdr>(file, 0);
    if (!header || header->e_ident[EI_CLASS] != ELFCLASS64 ||
        header->e_ident[EI_DATA] != ELFDATA2LSB || header->e_shentsize != sizeof(Elf64_Shdr) ||
        header->e_shnum == 0 || header->e_shstrndx >= header->e_shnum)
        return std::nullopt;
    auto names = section_header(file, *header, header->e_shstrndx);
    if (!names) return std::nullopt;
    ResourcePlace place;
    place.is_elf = true;
    for (std::uint64_t i = 0; i < header->e_shnum; ++i) {
        auto section = section_header(file, *header, i);
        if (!section) return std::nullopt;
        auto name = section_name(file, *names, section->sh_name);
        // One unreadable name rejects the whole file, even if it belongs to another section.
        if (!name) return std::nullopt;
        if (*name != kResourceSectionName) continue;
        if (section->sh_type != SHT_PROGBITS || (section->sh_flags & SHF_ALLOC) == 0 ||
            section->sh_offset > file.size() || section->sh_size > file.size() - section->sh_offset ||
            !inside_loaded_segment(file, *header, *section))
            return std::nullopt;
        place.table = file.subspan(section->sh_offset, section->sh_size);
        place.address = section->sh_addr;
        return place;
    }
    // No such section: an empty table with is_elf set, which callers tell apart from the null of a
    // malformed file.
    return place;
}

}  // namespace

std::optional<ResourcePlace> locate_resource_table(std::span<const BYTE> file) {
    if (is_res_file(file)) return ResourcePlace{file, 0, false};
    if (file.size() >= SELFMAG && std::memcmp(file.data(), ELFMAG, SELFMAG) == 0)
        return locate_in_elf(file);
    return std::nullopt;
}

}  // namespace win
