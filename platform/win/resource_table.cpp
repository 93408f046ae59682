// The checked reader of binary resource tables.
#include "win/resource_table.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace win {
namespace {

// Reads a binary resource table into entries and looks up resources and strings in them. Parsing
// checks the header, then each entry's keys and data range, and one bad entry rejects the whole
// table, so later lookups need no range checks on entries. Names are put in upper case both here
// and when a search key is made, which lets plain equality ignore case. Entry data stays a view
// into the caller's bytes, and strings are decoded only when asked for.
std::uint32_t read_u32(std::span<const BYTE> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A type or name field of an entry; null when its ordinal is 0 or its name leaves the table.
std::optional<ResourceKey> read_key(std::span<const BYTE> bytes, std::uint32_t field) {
    if ((field & kResourceNameFlag) == 0) {
        // Ordinal 0 is refused because in a ResourceKey it marks a name.
        if (field == 0 || field > 0xFFFF) return std::nullopt;
        return ResourceKey::of(static_cast<WORD>(field));
    }
    const std::size_t at = field & ~kResourceNameFlag;
    if (at >= bytes.size()) return std::nullopt;
    const auto rest = bytes.subspan(at);
    const auto end = std::find(rest.begin(), rest.end(), BYTE{0});
    // The NUL must lie inside the table, and an empty name is refused like ordinal 0.
    if (end == rest.end() || end == rest.begin()) return std::nullopt;
    return ResourceKey{0, upper(std::string(rest.begin(), end))};
}

}  // namespace

std::optional<ResourceKey> ResourceKey::of(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (name[0] == '#') {
        // Five digits are enough for 65535, and the limit keeps the sum from overflowing; "#70000"
        // passes here but fails the range check below.
        if (name.size() == 1 || name.size() > 6) return std::nullopt;
        unsigned value = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value == 0 || value > 0xFFFF) return std::nullopt;
        return of(static_cast<WORD>(value));
    }
    return ResourceKey{0, upper(name)};
}

std::optional<ResourceKey> ResourceKey::of_argument(LPCSTR argument) {
    // Must come before the integer test, which null would pass as ordinal 0.
    if (argument == nullptr) return std::nullopt;
    if (IS_INTRESOURCE(argument)) return of(LOWORD(reinterpret_cast<ULONG_PTR>(argument)));
    return of(std::string(argument));
}

std::optional<ResourceTable> ResourceTable::parse(std::span<const BYTE> bytes) {
    if (bytes.size() < kResourceHeaderSize ||
        std::memcmp(bytes.data(), kResourceTableMagic, sizeof kResourceTableMagic) != 0)
        return std::nullopt;
    const std::uint32_t count = read_u32(bytes, 8);
    const std::uint32_t size = read_u32(bytes, 12);
    if (size > bytes.size() || size < kResourceHeaderSize) return std::nullopt;
    // From here on, names and data must lie within the declared size; bytes after it are ignored.
    bytes = bytes.first(size);
    // Dividing avoids an overflow of count times entry size, and bounds the reserve below by the
    // real input.
    if (count > (size - kResourceHeaderSize) / kResourceEntrySize) return std::nullopt;
    ResourceTable table;
    table.entries_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = kResourceHeaderSize + i * kResourceEntrySize;
        auto type = read_key(bytes, read_u32(bytes, at));
        auto name = read_key(bytes, read_u32(bytes, at + 4));
        const std::uint32_t offset = read_u32(bytes, at + 8);
        const std::uint32_t length = read_u32(bytes, at + 12);
        // Testing the offset first keeps the subtraction from wrapping. With size 100 and offset
        // 90, length 10 passes and 11 fails; offset 100 with length 0 is accepted.
        if (!type || !name || offset > size || length > size - offset) return std::nullopt;
        table.entries_.push_back({std::move(*type), std::move(*name), bytes.subspan(offset, length)});
    }
    return table;
}

const ResourceEntry* ResourceTable::find(const ResourceKey& type, const ResourceKey& name) const {
    // With duplicate keys the first entry wins.
    for (const auto& entry : entries_)
        if (entry.type == type && entry.name == name) return &entry;
    return nullptr;
}

std::optional<std::u16string> string_in_block(std::span<const BYTE> block, int index) {
    std::size_t at = 0;
    for (int i = 0;; ++i) {
        // The position never passes the block's end, so this subtraction cannot wrap.
        if (block.size() - at < 2) return std::nullopt;
        const std::size_t units = block[at] | (static_cast<std::size_t>(block[at + 1]) << 8);
        at += 2;
        // Compares in units, so a huge count cannot overflow; it also keeps the skip below inside
        // the block.
        if (units > (block.size() - at) / 2) return std::nullopt;
        if (i == index) {
            std::u16string text(units, u'\0');
            for (std::size_t u = 0; u < units; ++u)
                text[u] = static_cast<char16_t>(block[at + 2 * u] | (block[at + 2 * u + 1] << 8));
            return text;
        }
        // Strings have no index of their own, so earlier ones are stepped over; an empty one still
        // takes its two count bytes and one index.
        at += units * 2;
    }
}

std::optional<std::u16string> find_string(const ResourceTable& table, UINT id) {
    if (id > 0xFFFF) return std::nullopt;
    const auto* block =
        table.find(ResourceKey::of(kTypeString), ResourceKey::of(static_cast<WORD>(id / kStringsPerBlock + 1)));
    if (block == nullptr) return std::nullopt;
    // Blocks count from 1 and strings within them from 0: id 37 is in block 37 / 16 + 1 = 3 at
    // index 5.
    auto text = string_in_block(block->data, static_cast<int>(id % kStringsPerBlock));
    if (!text || text->empty()) return std::nullopt;
    return text;
}

}  // namespace win
