// The binary resource table of a module: the layout the resource compiler writes, and the checked
// reader that finds a resource in it by type and name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win/types.h"

namespace win {

// Layout, every number little-endian:
//   header   "PTRSRC\0\1" (8 bytes), u32 entry count, u32 size of the whole table in bytes
//   entries  count x { u32 type, u32 name, u32 data offset, u32 data size }
//            a type or name is an ordinal (1 to 65535) or kResourceNameFlag | the offset of an
//            upper-case, NUL-terminated ASCII name inside the table
//   then the names and the data blocks; every data block starts on a 4-byte boundary.
// Offsets count from the start of the table.
inline constexpr char kResourceTableMagic[8] = {'P', 'T', 'R', 'S', 'R', 'C', '\0', '\1'};
inline constexpr std::uint32_t kResourceNameFlag = 0x80000000u;
inline constexpr std::size_t kResourceHeaderSize = 16;
inline constexpr std::size_t kResourceEntrySize = 16;

// Resource types by ordinal. A string table block (RT_STRING) holds the 16 strings with ids
// (block - 1) * 16 to (block - 1) * 16 + 15, each as a WORD count of UTF-16 units then the units.
inline constexpr WORD kTypeBitmap = 2;
inline constexpr WORD kTypeDialog = 5;
inline constexpr WORD kTypeString = 6;
inline constexpr WORD kTypeRcData = 10;
inline constexpr WORD kTypeGroupIcon = 14;
inline constexpr WORD kTypeHtml = 23;
inline constexpr int kStringsPerBlock = 16;

// A resource type or name: an ordinal, or a name kept in upper case (names match without regard
// to case).
struct ResourceKey {
    WORD ordinal = 0;  // 0 when the key is a name
    std::string name;

    static ResourceKey of(WORD ordinal) { return {ordinal, {}}; }
    // A name; "#123" is the ordinal 123, as Windows reads it.
    static std::optional<ResourceKey> of(const std::string& name);
    // What an API argument stands for: MAKEINTRESOURCE(n) or a name; null for null.
    static std::optional<ResourceKey> of_argument(LPCSTR argument);
    bool operator==(const ResourceKey&) const = default;
};

struct ResourceEntry {
    ResourceKey type;
    ResourceKey name;
    std::span<const BYTE> data;
};

class ResourceTable {
public:
    // An empty table: a module without resources.
    ResourceTable() = default;
    // Checks the table: every offset, size and name lies inside `bytes`. The entries point into
    // `bytes`, which must outlive the table. Null when the bytes are not a sound table.
    static std::optional<ResourceTable> parse(std::span<const BYTE> bytes);

    const ResourceEntry* find(const ResourceKey& type, const ResourceKey& name) const;
    const std::vector<ResourceEntry>& entries() const { return entries_; }

private:
    std::vector<ResourceEntry> entries_;
};

// String `id` of a module's table as UTF-16; null when the table has no such string (a string of
// length 0 counts as missing, as on Windows).
std::optional<std::u16string> find_string(const ResourceTable& table, UINT id);
// String `index` (0 to 15) of one string table block; null when the block is too short.
std::optional<std::u16string> string_in_block(std::span<const BYTE> block, int index);

}  // namespace win
