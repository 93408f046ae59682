// Dialog templates in the extended binary layout (DLGTEMPLATEEX followed by DLGITEMTEMPLATEEX
// items): the decoder that the window system builds dialogs from.
//
// Layout, every number little-endian, strings NUL-terminated UTF-16:
//   WORD dlgVer 1, WORD signature 0xFFFF, DWORD helpID, DWORD exStyle, DWORD style,
//   WORD cDlgItems, short x, y, cx, cy, menu, window class, title;
//   when the style has DS_SETFONT: WORD pointsize, WORD weight, BYTE italic, BYTE charset,
//   typeface; then each item on a 4-byte boundary of the template:
//   DWORD helpID, DWORD exStyle, DWORD style, short x, y, cx, cy, DWORD id, window class, title,
//   WORD extraCount and that many bytes of creation data.
// A menu, class or title is 0x0000 (none), 0xFFFF followed by an ordinal WORD, or a string.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win/types.h"

namespace win {

// Ordinals of the predefined control classes in an item's class field.
inline constexpr WORD kButtonClassOrdinal = 0x0080;
inline constexpr WORD kEditClassOrdinal = 0x0081;
inline constexpr WORD kStaticClassOrdinal = 0x0082;
inline constexpr WORD kListBoxClassOrdinal = 0x0083;
inline constexpr WORD kScrollBarClassOrdinal = 0x0084;
inline constexpr WORD kComboBoxClassOrdinal = 0x0085;

// A menu, class or title field: nothing, an ordinal (a resource or class number) or a text.
struct NameOrOrdinal {
    bool is_ordinal = false;
    WORD ordinal = 0;
    std::u16string text;  // empty when the field is empty or an ordinal
    bool operator==(const NameOrOrdinal&) const = default;
};

struct DialogItemTemplate {
    DWORD help_id = 0;
    DWORD ex_style = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD id = 0;
    NameOrOrdinal window_class;
    NameOrOrdinal title;
    std::vector<BYTE> creation_data;
};

struct DialogTemplate {
    DWORD help_id = 0;
    DWORD ex_style = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    NameOrOrdinal menu;
    NameOrOrdinal window_class;
    std::u16string title;
    bool has_font = false;  // DS_SETFONT: the fields below are set
    WORD point_size = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::u16string typeface;
    std::vector<DialogItemTemplate> items;
};

// Decodes a template; null when it is not an extended template or any field runs past `bytes`.
std::optional<DialogTemplate> decode_dialog_template(std::span<const BYTE> bytes);

}  // namespace win
