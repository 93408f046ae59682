// The checked reader of binary resource tables.
#include "machine/resource_table.h"

#include <cstring>

#include "machine/ini_file.h"

namespace machine {
namespace {

// Decodes a binary resource file into typed, named entries and finds strings in them. Parsing goes
// front to back and gives up the whole file at the first entry that does not fit, so a table never
// holds a partial result. The small readers at the top check no bounds; their callers compare the
// remaining size first. A string id is turned into a block and a slot, and the block is then
// walked to that slot.
std::uint32_t read_u32(std::span<const BYTE> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::uint16_t read_u16(std::span<const BYTE> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::size_t aligned4(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

// A type or name field that starts at `at` of an entry's header: an ordinal from 1 or ASCII
// text. Moves `at` past it; null when it leaves the header.
std::optional<ResourceKey> read_key(std::span<const BYTE> header, std::size_t& at) {
    // `at` must not lie past the header's end, or this unsigned subtraction would wrap to a huge
    // size.
    if (header.size() - at < 2) return std::nullopt;
    if (read_u16(header, at) == 0xFFFF) {
        if (header.size() - at < 4) return std::nullopt;
        const WORD ordinal = read_u16(header, at + 2);
        at += 4;
        // Text keys carry 0 in the ordinal's place, so an ordinal of 0 could not be told from
        // them.
        if (ordinal == 0) return std::nullopt;
        return ResourceKey::of(ordinal);
    }
    std::string name;
    for (;; at += 2) {
        if (header.size() - at < 2) return std::nullopt;
        const std::uint16_t unit = read_u16(header, at);
        if (unit == 0) break;
        if (unit >= 0x80) return std::nullopt;
        name.push_back(static_cast<char>(unit));
    }
    at += 2;
    if (name.empty()) return std::nullopt;
    // Upper case here and in of() makes lookups by text ignore case.
    return ResourceKey{0, upper_case(std::move(name))};
}

}  // namespace

std::optional<ResourceKey> ResourceKey::of(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (name[0] == '#') {
        // At most five digits keep the value below 100000, so it cannot overflow; "#10" gives 10,
        // while "#70000" fails the 16-bit check below.
        if (name.size() == 1 || name.size() > 6) return std::nullopt;
        unsigned value = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value == 0 || value > 0xFFFF) return std::nullopt;
        return of(static_cast<WORD>(value));
    }
    return ResourceKey{0, upper_case(name)};
}

std::optional<ResourceKey> ResourceKey::of_argument(LPCSTR argument) {
    if (argument == nullptr) return std::nullopt;
    // Such a pointer is a number and no address, so this test has to come before the argument is
    // read as text.
    if (IS_INTRESOURCE(argument)) return of(LOWORD(reinterpret_cast<ULONG_PTR>(argument)));
    return of(std::string(argument));
}

bool is_res_file(std::span<const BYTE> bytes) {
    return bytes.size() >= kResFileMarkSize && std::memcmp(bytes.data(), kResFileMark, kResFileMarkSize) == 0;
}

std::optional<ResourceTable> ResourceTable::parse(std::span<const BYTE> bytes) {
    if (!is_res_file(bytes)) return std::nullopt;
    // After the names: data version, memory flags, language, version, characteristics.
    constexpr std::size_t fixed_tail = 16;
    ResourceTable table;
    // A file with nothing after its mark gives an empty table, not a failure.
    for (std::size_t at = kResFileMarkSize; at < bytes.size();) {
        const auto rest = bytes.subspan(at);
        if (rest.size() < 8) return std::nullopt;
        const std::uint32_t data_size = read_u32(rest, 0);
        const std::uint32_t header_size = read_u32(rest, 4);
        // No header is shorter than the file's mark: sizes, two ordinals and the fixed fields.
        if (header_size < kResFileMarkSize || header_size > rest.size() || data_size > rest.size() - header_size)
            return std::nullopt;
        // The data size was compared with what the header leaves, not added to it, so no sum could
        // wrap.
        const auto header = rest.first(header_size);
        std::size_t field = 8;
        auto type = read_key(header, field);
        if (!type) return std::nullopt;
        auto name = read_key(header, field);
        if (!name || aligned4(field) + fixed_tail > header.size()) return std::nullopt;
        // With a header of 32 bytes and 5 bytes of data, the entry takes 37 bytes, padded to 40.
        const std::size_t entry_size = aligned4(std::size_t{header_size} + data_size);
        if (entry_size > rest.size()) return std::nullopt;  // the padding is part of the entry
        table.entries_.push_back({std::move(*type), std::move(*name), rest.subspan(header_size, data_size)});
        at += entry_size;
    }
    return table;
}

const ResourceEntry* ResourceTable::find(const ResourceKey& type, const ResourceKey& name) const {
    // The first of several equal entries wins. The pointer leads into entries_, so it is good only
    // while the table keeps them.
    for (const auto& entry : entries_)
        if (entry.type == type && entry.name == name) return &entry;
    return nullptr;
}

std::optional<std::u16string> string_in_block(std::span<const BYTE> block, int index) {
    std::size_t at = 0;
    // Strings have a length and no terminator, so reaching one means stepping over all before it.
    for (int i = 0;; ++i) {
        if (block.size() - at < 2) return std::nullopt;
        const std::size_t units = block[at] | (static_cast<std::size_t>(block[at + 1]) << 8);
        at += 2;
        // Halving the remaining bytes avoids doubling a length that has not been checked yet.
        if (units > (block.size() - at) / 2) return std::nullopt;
        if (i == index) {
            std::u16string text(units, u'\0');
            for (std::size_t u = 0; u < units; ++u)
                text[u] = static_cast<char16_t>(block[at + 2 * u] | (block[at + 2 * u + 1] << 8));
            return text;
        }
        at += units * 2;
    }
}

std::optional<std::u16string> find_string(const ResourceTable& table, UINT id) {
    if (id > 0xFFFF) return std::nullopt;
    // Blocks are numbered from 1: with 16 strings to a block, id 35 is slot 3 of block 3.
    const auto* block =
        table.find(ResourceKey::of(kTypeString), ResourceKey::of(static_cast<WORD>(id / kStringsPerBlock + 1)));
    if (block == nullptr) return std::nullopt;
    auto text = string_in_block(block->data, static_cast<int>(id % kStringsPerBlock));
    // An empty slot counts as a string that does not exist.
    if (!text || text->empty()) return std::nullopt;
    return text;
}

}  // namespace machine
