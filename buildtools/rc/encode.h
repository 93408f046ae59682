// The binary forms the resource compiler writes: UTF-16 text, extended dialog templates, string
// table blocks and the resource table itself (layouts in win/resource_table.h and
// win/dialog_template.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "win/dialog_template.h"
#include "win/resource_table.h"

namespace rc {

using Bytes = std::vector<std::uint8_t>;

// UTF-8 script text as UTF-16; null when it is not valid UTF-8.
std::optional<std::u16string> utf16_from_utf8(const std::string& text);

Bytes encode_dialog(const win::DialogTemplate& dialog);

// The 16 strings of one block, id % 16 -> text; missing ids are written empty.
Bytes encode_string_block(const std::map<int, std::u16string>& strings);

struct TableEntry {
    win::ResourceKey type;
    win::ResourceKey name;
    Bytes data;
};
// The whole table; null when it would not fit the format's 31-bit offsets.
std::optional<Bytes> encode_table(const std::vector<TableEntry>& entries);

}  // namespace rc
