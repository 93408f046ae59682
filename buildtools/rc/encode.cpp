// Writing resources in their binary layouts, little-endian.
#include "rc/encode.h"

#include <cstring>

#include "win/window_styles.h"

namespace rc {
namespace {

// Builds the binary forms of dialogs, string blocks and the final resource table, and converts
// UTF-8 text to the UTF-16 they store. The encoders append fields in layout order to a Writer,
// whose buffer grows from offset 0, so alignment is relative to the start of that one resource.
// encode_table() takes the finished resources, fixes the offsets of names and data first and
// writes afterwards, giving no table when an offset would grow too large.
class Writer {
public:
    void word(std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void dword(std::uint32_t v) {
        word(v & 0xFFFF);
        word(v >> 16);
    }
    void coordinate(short v) { word(static_cast<std::uint16_t>(v)); }
    void byte(std::uint8_t v) { out.push_back(v); }
    void string(const std::u16string& s) {
        for (char16_t c : s) word(c);
        word(0);
    }
    // The word 0xFFFF announces an ordinal. Empty text comes out as a single zero word, which a
    // dialog template takes to mean no menu, the default dialog class or no title.
    void name_or_ordinal(const win::NameOrOrdinal& field) {
        if (field.is_ordinal) {
            word(0xFFFF);
            word(field.ordinal);
        } else {
            string(field.text);
        }
    }
    void align(std::size_t to) {
        while (out.size() % to != 0) out.push_back(0);
    }
    Bytes out;
};

// The number of bytes a code point's UTF-8 form starts with, from its first byte; 0 when invalid.
int utf8_length(unsigned char first) {
    if (first < 0x80) return 1;
    if (first >= 0xC2 && first < 0xE0) return 2;
    if (first >= 0xE0 && first < 0xF0) return 3;
    if (first >= 0xF0 && first < 0xF5) return 4;
    return 0;
}

}  // namespace

std::optional<std::u16string> utf16_from_utf8(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto first = static_cast<unsigned char>(text[i]);
        const int length = utf8_length(first);
        if (length == 0 || text.size() - i < static_cast<std::size_t>(length)) return std::nullopt;
        // The shift leaves the payload bits of the first byte: 0x1F, 0x0F or 0x07 for two, three
        // or four bytes.
        char32_t cp = length == 1 ? first : first & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Indexed by length, to refuse overlong forms: E0 80 80 decodes to 0, below the 0x800 that
        // three bytes must reach.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return std::nullopt;
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, whose upper and lower ten bits, 0x3D and 0x200, give
            // the pair D83D DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

Bytes encode_dialog(const win::DialogTemplate& dialog) {
    Writer w;
    w.word(1);
    w.word(0xFFFF);
    w.dword(dialog.help_id);
    w.dword(dialog.ex_style);
    w.dword(dialog.style);
    w.word(static_cast<std::uint16_t>(dialog.items.size()));
    w.coordinate(dialog.x);
    w.coordinate(dialog.y);
    w.coordinate(dialog.cx);
    w.coordinate(dialog.cy);
    w.name_or_ordinal(dialog.menu);
    w.name_or_ordinal(dialog.window_class);
    w.string(dialog.title);
    // A reader decides by this same bit whether font fields follow, so they must be present
    // exactly when it is set.
    if ((dialog.style & DS_SETFONT) != 0) {
        w.word(dialog.point_size);
        w.word(dialog.weight);
        w.byte(dialog.italic);
        w.byte(dialog.charset);
        w.string(dialog.typeface);
    }
    for (const auto& item : dialog.items) {
        // Each item has to start on a 4-byte boundary, counted from the start of the template.
        w.align(4);
        w.dword(item.help_id);
        w.dword(item.ex_style);
        w.dword(item.style);
        w.coordinate(item.x);
        w.coordinate(item.y);
        w.coordinate(item.cx);
        w.coordinate(item.cy);
        w.dword(item.id);
        w.name_or_ordinal(item.window_class);
        w.name_or_ordinal(item.title);
        w.word(static_cast<std::uint16_t>(item.creation_data.size()));
        w.out.insert(w.out.end(), item.creation_data.begin(), item.creation_data.end());
    }
    return std::move(w.out);
}

// Every slot is written, since a reader finds a string by stepping over the lengths before it. A
// missing slot becomes a zero length, just as an empty string does.
Bytes encode_string_block(const std::map<int, std::u16string>& strings) {
    Writer w;
    for (int i = 0; i < win::kStringsPerBlock; ++i) {
        const auto found = strings.find(i);
        const std::u16string text = found == strings.end() ? std::u16string() : found->second;
        w.word(static_cast<std::uint16_t>(text.size()));
        for (char16_t c : text) w.word(c);
    }
    return std::move(w.out);
}

std::optional<Bytes> encode_table(const std::vector<TableEntry>& entries) {
    // Name offsets share their field with the flag, so the whole table must stay below the flag's
    // value.
    constexpr std::size_t kLimit = win::kResourceNameFlag;
    Writer names;
    std::vector<std::uint32_t> fields;  // type, name per entry, name offsets relative to the area
    const std::size_t names_start = win::kResourceHeaderSize + entries.size() * win::kResourceEntrySize;
    if (names_start >= kLimit) return std::nullopt;
    // An ordinal is stored as it is. A name is appended to the name area with a closing zero, and
    // its field holds the offset from the start of the table with the flag set.
    auto key_field = [&](const win::ResourceKey& key) -> std::uint32_t {
        if (key.ordinal != 0) return key.ordinal;
        const std::size_t at = names_start + names.out.size();
        names.out.insert(names.out.end(), key.name.begin(), key.name.end());
        names.out.push_back(0);
        return static_cast<std::uint32_t>(at) | win::kResourceNameFlag;
    };
    for (const auto& e : entries) {
        fields.push_back(key_field(e.type));
        fields.push_back(key_field(e.name));
    }
    Writer table;
    table.out.assign(win::kResourceTableMagic, win::kResourceTableMagic + sizeof win::kResourceTableMagic);
    table.dword(static_cast<std::uint32_t>(entries.size()));
    table.dword(0);  // the size, once known
    std::size_t data_at = names_start + names.out.size();
    std::vector<std::size_t> offsets;
    for (const auto& e : entries) {
        // Rounds up to a multiple of 4: 45 becomes 48, and 48 stays.
        data_at = (data_at + 3) & ~std::size_t{3};
        offsets.push_back(data_at);
        data_at += e.data.size();
        if (data_at >= kLimit) return std::nullopt;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        table.dword(fields[2 * i]);
        table.dword(fields[2 * i + 1]);
        table.dword(static_cast<std::uint32_t>(offsets[i]));
        table.dword(static_cast<std::uint32_t>(entries[i].data.size()));
    }
    table.out.insert(table.out.end(), names.out.begin(), names.out.end());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Fills the gap up to the planned offset with zeros. The offsets are already in the entry
        // records, so the data must follow in the same order.
        table.out.resize(offsets[i], 0);
        table.out.insert(table.out.end(), entries[i].data.begin(), entries[i].data.end());
    }
    const auto size = static_cast<std::uint32_t>(table.out.size());
    // The size field sits at byte 12, behind the magic and the count, and can be filled in only
    // after the last data is written.
    for (int k = 0; k < 4; ++k) table.out[12 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(size >> (8 * k));
    return std::move(table.out);
}

}  // namespace rc
