// The resources of a module as the resource compiler writes them (the .res format), and the
// checked reader that finds a resource in it by type and name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win/types.h"

namespace win {

// The 32-bit .res format, every number little-endian. The file is a run of entries, each on a
// 4-byte boundary:
//   u32 data size, u32 header size (from the entry's start to its data)
//   type, then name: 0xFFFF and a u16 ordinal, or NUL-terminated UTF-16 text
//   (padding to 4 bytes) u32 data version, u16 memory flags, u16 language, u32 version,
//   u32 characteristics; then the data and padding to 4 bytes.
// The first entry is empty (32 bytes: no data, type 0, name 0) and marks the file as .res.
inline constexpr std::size_t kResFileMarkSize = 32;
inline constexpr BYTE kResFileMark[kResFileMarkSize] = {0, 0, 0, 0, 0x20, 0, 0, 0, 0xFF, 0xFF, 0, 0,
                                                        0xFF, 0xFF, 0, 0};
bool is_res_file(std::span<const BYTE> bytes);

// Resource types by ordinal. A string table block (RT_STRING) holds the 16 strings with ids
// (block - 1) * 16 to (block - 1) * 16 + 15, each as a WORD count of UTF-16 units then the units.
inline constexpr WORD kTypeBitmap = 2;
inline constexpr WORD kTypeIcon = 3;
inline constexpr WORD kTypeDialog = 5;
inline constexpr WORD kTypeString = 6;
inline constexpr WORD kTypeRcData = 10;
inline constexpr WORD kTypeGroupIcon = 14;
inline constexpr WORD kTypeHtml = 23;
inline constexpr int kStringsPerBlock = 16;

// A resource type or name: an ordinal, or an ASCII name kept in upper case (names match without
// regard to case).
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
    // Reads a .res file: every entry, name and data block lies inside `bytes`, and every name is
    // ASCII. The entries point into `bytes`, which must outlive the table. Null when the bytes are
    // not a sound .res file.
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
