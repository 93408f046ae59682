// The combo box class: a list of entries with item data, one selected or none, shown in a
// selection field with a drop-down list.
#include <algorithm>
#include <cstring>

#include "win/kernel32/text.h"
#include "win/user32/control_actions.h"
#include "win/user32/control_paint.h"
#include "win/user32/controls.h"
#include "win/user32/paint_tools.h"
#include "win/user32/window_system.h"

namespace win::ui {

namespace {

// The item data starts at 0 and means nothing to the box itself: it is only stored and handed back
// through CB_SETITEMDATA and CB_GETITEMDATA.
struct Entry {
    std::string text;
    LPARAM data = 0;
};

// The selection is -1 or a valid index into the entries. Every change to the list has to keep it
// so, because shown_text and set_selection use it as an index without checking it again.
struct ComboData final : ClassData {
    std::vector<Entry> entries;
    int selection = -1;
    std::string edit_text;  // what the field of a combo box with an edit shows
    bool dropped = false;
    int dropped_height = 0;
};

// The selection field is as high as a line of the combo box's font and its frame (21 pixels
// with MS Sans Serif 8).
constexpr int kFieldFrame = 8;

// Measures a line with the combo's own font on a temporary memory context, so it works outside a
// paint cycle. Only the size changes: SWP_NOMOVE makes the position 0, 0 ignored.
void fit_field(HWND combo, int width) {
    const HDC dc = CreateCompatibleDC(nullptr);
    const int line = text_size(combo, dc, "").cy;
    DeleteDC(dc);
    SetWindowPos(combo, nullptr, 0, 0, width, line + kFieldFrame, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The low two bits hold one number, not two flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
// CBS_DROPDOWNLIST 3. Compare the result with ==, since a bit test for CBS_DROPDOWNLIST would
// match the other two as well.
DWORD kind_of(HWND combo) { return style_of(combo) & 0x3; }

// The index is unsigned, so a -1 sent as WPARAM becomes a huge number and this one comparison
// refuses it too.
bool valid(const ComboData& data, WPARAM index) {
    return static_cast<std::size_t>(index) < data.entries.size();
}

// A drop-down list takes its text from the selected entry, so it can never show anything else; the
// other kinds show edit_text, which may match no entry.
std::string shown_text(HWND combo, const ComboData& data) {
    if (kind_of(combo) == CBS_DROPDOWNLIST)
        return data.selection >= 0 ? data.entries[static_cast<std::size_t>(data.selection)].text
                                   : std::string();
    return data.edit_text;
}

// An entry whose text starts with `text` (or equals it), searched after `start` and around.
LRESULT find(const ComboData& data, WPARAM start, const char* text, bool exact) {
    if (!text) return CB_ERR;
    const std::size_t count = data.entries.size();
    // A start of -1 or past the end begins at entry 0. Otherwise the search begins one further and
    // wraps: with 3 entries and start 1 it tries 2, 0, 1, so the start entry itself comes last. An
    // empty list never enters the loop, which also keeps the modulo from dividing by zero.
    const std::size_t first = static_cast<INT_PTR>(start) < 0 || start >= count ? 0 : start + 1;
    const std::string_view wanted(text);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& entry = data.entries[(first + i) % count].text;
        // For a prefix search the entry is cut to the wanted length. An entry shorter than that
        // keeps its own length and fails the size test below.
        const std::string_view head =
            exact ? std::string_view(entry)
                  : std::string_view(entry).substr(0, std::min(entry.size(), wanted.size()));
        if (head.size() == wanted.size() && mb_compare_no_case(head, wanted) == 0)
            return static_cast<LRESULT>((first + i) % count);
    }
    return CB_ERR;
}

// Returns the index of the new entry. With `sorted`, `at` is ignored and CBS_SORT decides between
// a sorted place and the end; without it, the caller's position holds even in a box with CBS_SORT.
// A null text becomes an empty entry.
LRESULT insert(HWND combo, ComboData& data, WPARAM at, const char* text, bool sorted) {
    Entry entry{text ? text : "", 0};
    std::size_t index = data.entries.size();
    if (sorted && (style_of(combo) & CBS_SORT)) {
        index = 0;
        // Stepping past entries that compare equal puts a duplicate after those already there.
        while (index < data.entries.size() &&
               mb_compare_no_case(data.entries[index].text, entry.text) <= 0)
            ++index;
    } else if (!sorted && static_cast<INT_PTR>(at) >= 0) {
        // A position equal to the count is allowed and appends; a negative one skips this branch
        // and appends as well.
        if (at > data.entries.size()) return CB_ERR;
        index = at;
    }
    data.entries.insert(data.entries.begin() + static_cast<std::ptrdiff_t>(index),
                        std::move(entry));
    // Keeps the same entry selected when the new one lands at or before it: with selection 2, an
    // insertion at 2 makes it 3. A selection of -1 is below every index and stays.
    if (data.selection >= static_cast<int>(index)) ++data.selection;
    InvalidateRect(combo, nullptr, TRUE);
    return static_cast<LRESULT>(index);
}

// The caller must pass -1 or an index it has checked. No notification is sent from here;
// combo_pick sends its own, while the CB_ messages change the selection silently.
void set_selection(HWND combo, ComboData& data, int selection) {
    data.selection = selection;
    if (selection >= 0) data.edit_text = data.entries[static_cast<std::size_t>(selection)].text;
    InvalidateRect(combo, nullptr, TRUE);
}

// The early return means that a repeated request sends nothing, so CBN_DROPDOWN and CBN_CLOSEUP
// alternate. The state is stored first, so that it is current when the parent is told.
void show_drop_down(HWND combo, ComboData& data, bool show) {
    if (data.dropped == show) return;
    data.dropped = show;
    notify_parent(combo, show ? CBN_DROPDOWN : CBN_CLOSEUP);
}

}  // namespace

// Returns an empty string on success and the reason otherwise. Both checks come before the focus
// moves or the parent hears anything, so a refused pick has no effect.
std::string combo_pick(HWND combo, int index) {
    auto data = class_data_of<ComboData>(combo);
    if (!data) return "it is not a combo box";
    if (index < 0 || !valid(*data, static_cast<WPARAM>(index)))
        return "it has " + std::to_string(data->entries.size()) + " entries";
    // Open the list, choose the entry, close the list: the notifications of a mouse pick.
    SetFocus(combo);
    show_drop_down(combo, *data, true);
    // Picking the entry that is already selected sends no CBN_SELCHANGE, but CBN_SELENDOK still
    // follows.
    if (data->selection != index) {
        set_selection(combo, *data, index);
        notify_parent(combo, CBN_SELCHANGE);
    }
    show_drop_down(combo, *data, false);
    notify_parent(combo, CBN_SELENDOK);
    return {};
}

// Returns copies of the texts in list order. The result is empty both for an empty box and for a
// window that is not a combo box.
std::vector<std::string> combo_entries(HWND combo) {
    std::vector<std::string> texts;
    if (auto data = class_data_of<ComboData>(combo))
        for (const auto& entry : data->entries) texts.push_back(entry.text);
    return texts;
}

LRESULT CALLBACK combo_box_procedure(HWND combo, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    // The height of the field depends on the font, so a WM_SETFONT that keep_font has handled must
    // be followed by a new fit at the present width.
    if (keep_font(combo, message, wparam, result)) {
        if (message == WM_SETFONT) {
            RECT place;
            GetWindowRect(combo, &place);
            fit_field(combo, place.right - place.left);
        }
        return result;
    }
    auto data = class_data_of<ComboData>(combo);
    if (!data) return DefWindowProcA(combo, message, wparam, lparam);
    const char* text = reinterpret_cast<const char*>(lparam);
    switch (message) {
        case WM_CREATE: {
            // The template's height is that of the dropped list; the window is the field.
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
            data->dropped_height = create ? create->cy : 0;
            fit_field(combo, create ? create->cx : 0);
            return 0;
        }
        case WM_GETDLGCODE:
            // Makes the dialog manager pass characters and arrow keys to the control instead of
            // using them to move between controls.
            return DLGC_WANTCHARS | DLGC_WANTARROWS;
        case CB_ADDSTRING:
            return insert(combo, *data, 0, text, true);
        case CB_INSERTSTRING:
            return insert(combo, *data, wparam, text, false);
        case CB_DELETESTRING: {
            if (!valid(*data, wparam)) return CB_ERR;
            data->entries.erase(data->entries.begin() + static_cast<std::ptrdiff_t>(wparam));
            // Deleting the selected entry leaves none selected; deleting one before it moves the
            // index down, so selection 3 becomes 2 when entry 1 goes.
            if (data->selection == static_cast<int>(wparam))
                data->selection = -1;
            else if (data->selection > static_cast<int>(wparam))
                --data->selection;
            InvalidateRect(combo, nullptr, TRUE);
            return static_cast<LRESULT>(data->entries.size());
        }
        case CB_RESETCONTENT:
            data->entries.clear();
            data->selection = -1;
            data->edit_text.clear();
            InvalidateRect(combo, nullptr, TRUE);
            return CB_OKAY;
        case CB_GETCOUNT:
            return static_cast<LRESULT>(data->entries.size());
        case CB_GETCURSEL:
            return data->selection >= 0 ? data->selection : CB_ERR;
        case CB_SETCURSEL:
            // An index of -1 is the usual way to clear the selection, and it answers CB_ERR
            // although the clearing has worked.
            if (!valid(*data, wparam)) {
                set_selection(combo, *data, -1);
                return CB_ERR;
            }
            set_selection(combo, *data, static_cast<int>(wparam));
            return static_cast<LRESULT>(wparam);
        case CB_GETLBTEXT: {
            if (!valid(*data, wparam) || !lparam) return CB_ERR;
            const auto& entry = data->entries[wparam].text;
            // The message carries no buffer size. The caller must provide the length from
            // CB_GETLBTEXTLEN and one byte more for the terminating zero, which is copied but not
            // counted in the result.
            std::memcpy(reinterpret_cast<char*>(lparam), entry.c_str(), entry.size() + 1);
            return static_cast<LRESULT>(entry.size());
        }
        case CB_GETLBTEXTLEN:
            return valid(*data, wparam) ? static_cast<LRESULT>(data->entries[wparam].text.size())
                                        : CB_ERR;
        case CB_SETITEMDATA:
            if (!valid(*data, wparam)) return CB_ERR;
            data->entries[wparam].data = lparam;
            return CB_OKAY;
        case CB_GETITEMDATA:
            // Item data of -1 cannot be told from CB_ERR in the answer.
            return valid(*data, wparam) ? data->entries[wparam].data : CB_ERR;
        case CB_FINDSTRING:
            return find(*data, wparam, text, false);
        case CB_FINDSTRINGEXACT:
            return find(*data, wparam, text, true);
        case CB_SELECTSTRING: {
            const LRESULT found = find(*data, wparam, text, false);
            // A failed search leaves the selection as it was, unlike CB_SETCURSEL with an invalid
            // index.
            if (found != CB_ERR) set_selection(combo, *data, static_cast<int>(found));
            return found;
        }
        case CB_SHOWDROPDOWN:
            show_drop_down(combo, *data, wparam != 0);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return data->dropped ? TRUE : FALSE;
        case WM_SETTEXT:
            if (kind_of(combo) == CBS_DROPDOWNLIST) {
                // A drop-down list can only show one of its entries: any other text selects none.
                const LRESULT found = find(*data, static_cast<WPARAM>(-1), text, true);
                // CB_ERR is -1, the same value that stands for no selection, so a failed search
                // can be passed on directly.
                set_selection(combo, *data, static_cast<int>(found));
                return found == CB_ERR ? CB_ERR : TRUE;
            }
            data->edit_text = text ? text : "";
            InvalidateRect(combo, nullptr, TRUE);
            return TRUE;
        case WM_GETTEXT: {
            char* buffer = reinterpret_cast<char*>(lparam);
            if (!buffer || wparam == 0) return 0;
            const std::string shown = shown_text(combo, *data);
            // One byte is kept for the terminator: a buffer of 4 gets "Thr" of "Three", and the
            // answer is 3. The test for a zero size above matters, as 0 - 1 would wrap to a huge
            // length.
            const std::size_t length = std::min(shown.size(), static_cast<std::size_t>(wparam) - 1);
            std::memcpy(buffer, shown.data(), length);
            buffer[length] = '\0';
            return static_cast<LRESULT>(length);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(shown_text(combo, *data).size());
        case WM_SETFOCUS:
            notify_parent(combo, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            notify_parent(combo, CBN_KILLFOCUS);
            return 0;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            paint_control(combo, message, wparam, [&](HDC dc, const RECT& client) {
                paint_text_field(combo, dc, client, shown_text(combo, *data), true);
            });
            return 0;
        default:
            return DefWindowProcA(combo, message, wparam, lparam);
    }
}

}  // namespace win::ui
