// The list view class in report view: columns with headers, rows of items with sub-items and a
// picture from the small image list.
#include <algorithm>
#include <cstring>

#include "win/comctl32/common_controls.h"
#include "win/comctl32/list_view_paint.h"
#include "win/user32/control_paint.h"
#include "win/user32/window_system.h"

namespace win::ui {

namespace {

// Keeps the columns, rows and image lists of a list view window and serves the LVM messages on
// them. The window procedure fetches this data for its window, lets a helper validate and apply
// the request, and repaints through its `changed` lambda after edits. A row's texts are indexed by
// column, so inserting or deleting a column must shift the texts of the rows as well. Painting
// reads only ListViewContents, which is why the small image list is held there in addition to the
// array here.
struct ListViewData final : ClassData {
    ListViewContents contents;
    HIMAGELIST image_lists[3] = {nullptr, nullptr, nullptr};
};

// Copies a text into a caller's buffer of `size` characters; answers the characters copied.
int copy_text(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // One place is kept for the NUL: "Total" into a buffer of 4 gives "Tot" and answers 3.
    const int length = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
}

bool valid_item(const ListViewContents& contents, int item) {
    return item >= 0 && item < static_cast<int>(contents.items.size());
}

LRESULT insert_column(ListViewContents& contents, WPARAM at, const LVCOLUMNA* column) {
    if (!column) return -1;
    ListViewColumn added;
    if (column->mask & LVCF_FMT) added.format = column->fmt;
    if (column->mask & LVCF_WIDTH) added.width = column->cx;
    if ((column->mask & LVCF_TEXT) && column->pszText) added.text = column->pszText;
    // A position past the end appends: with two columns, 9 becomes index 2. WPARAM is unsigned, so
    // -1 appends too.
    const std::size_t index = std::min(static_cast<std::size_t>(at), contents.columns.size());
    contents.columns.insert(contents.columns.begin() + static_cast<std::ptrdiff_t>(index), added);
    // Keeps texts under their own columns. Inserting at 1 turns {"a", "b"} into {"a", "", "b"}; a
    // row holding only {"a"} has nothing to shift and stays short.
    for (auto& item : contents.items)
        if (item.texts.size() > index)
            item.texts.insert(item.texts.begin() + static_cast<std::ptrdiff_t>(index), "");
    return static_cast<LRESULT>(index);
}

// The caller's mask says which fields to fill; the others keep what the caller had in them.
BOOL get_column(const ListViewContents& contents, WPARAM index, LVCOLUMNA* column) {
    if (!column || index >= contents.columns.size()) return FALSE;
    const auto& found = contents.columns[index];
    if (column->mask & LVCF_FMT) column->fmt = found.format;
    if (column->mask & LVCF_WIDTH) column->cx = found.width;
    if (column->mask & LVCF_TEXT) copy_text(found.text, column->pszText, column->cchTextMax);
    if (column->mask & LVCF_SUBITEM) column->iSubItem = static_cast<int>(index);
    return TRUE;
}

BOOL set_item(ListViewContents& contents, const LVITEMA* item) {
    if (!item || !valid_item(contents, item->iItem) || item->iSubItem < 0) return FALSE;
    auto& row = contents.items[static_cast<std::size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) {
        const auto sub = static_cast<std::size_t>(item->iSubItem);
        // Rows grow only when a text is set: writing sub-item 3 of a row with one text makes four,
        // with empty ones between.
        if (row.texts.size() <= sub) row.texts.resize(sub + 1);
        row.texts[sub] = item->pszText ? item->pszText : "";
    }
    // Image, parameter and state belong to the whole row, so a call for a sub-item changes its
    // text only and still answers TRUE.
    if (item->iSubItem == 0) {
        if (item->mask & LVIF_IMAGE) row.image = item->iImage;
        if (item->mask & LVIF_PARAM) row.param = item->lParam;
        // Only bits in stateMask change: state 3 with mask 2 and new state 0 leaves 1.
        if (item->mask & LVIF_STATE)
            row.state = (row.state & ~item->stateMask) | (item->state & item->stateMask);
    }
    return TRUE;
}

LRESULT insert_item(ListViewContents& contents, const LVITEMA* item) {
    // A row is created as a whole, so an insert that names a sub-item is refused.
    if (!item || item->iSubItem != 0) return -1;
    // A negative position becomes 0 and one past the end appends: 100 in a list of three items
    // gives index 3.
    const std::size_t index =
        std::min(static_cast<std::size_t>(std::max(item->iItem, 0)), contents.items.size());
    contents.items.insert(contents.items.begin() + static_cast<std::ptrdiff_t>(index),
                          ListViewItem{});
    // The caller's structure is const and may hold a position outside the list, so a copy with the
    // final index is passed on. set_item then finds the new empty row and fills it.
    LVITEMA placed = *item;
    placed.iItem = static_cast<int>(index);
    set_item(contents, &placed);
    return static_cast<LRESULT>(index);
}

BOOL get_item(const ListViewContents& contents, LVITEMA* item) {
    if (!item || !valid_item(contents, item->iItem)) return FALSE;
    const auto& row = contents.items[static_cast<std::size_t>(item->iItem)];
    // A negative sub-item is read as 0, the item's own text.
    if (item->mask & LVIF_TEXT)
        copy_text(row.text(static_cast<std::size_t>(std::max(item->iSubItem, 0))), item->pszText,
                  item->cchTextMax);
    if (item->mask & LVIF_IMAGE) item->iImage = row.image;
    if (item->mask & LVIF_PARAM) item->lParam = row.param;
    if (item->mask & LVIF_STATE) item->state = row.state & item->stateMask;
    return TRUE;
}

}  // namespace

LRESULT CALLBACK list_view_procedure(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    // Font messages are dealt with first; once keep_font has handled one, its result is the answer
    // and the list's data is not needed.
    if (keep_font(list, message, wparam, result)) return result;
    auto data = class_data_of<ListViewData>(list);
    if (!data) return DefWindowProcA(list, message, wparam, lparam);
    auto& contents = data->contents;
    // The edit is the argument, so it has run before the window is invalidated. A helper that
    // refuses the request still causes a repaint, and its -1 or FALSE passes through unchanged.
    auto changed = [&](LRESULT answer) {
        InvalidateRect(list, nullptr, TRUE);
        return answer;
    };
    switch (message) {
        case LVM_INSERTCOLUMNA:
            return changed(
                insert_column(contents, wparam, reinterpret_cast<const LVCOLUMNA*>(lparam)));
        case LVM_GETCOLUMNA:
            return get_column(contents, wparam, reinterpret_cast<LVCOLUMNA*>(lparam));
        case LVM_SETCOLUMNA: {
            const auto* column = reinterpret_cast<const LVCOLUMNA*>(lparam);
            if (!column || wparam >= contents.columns.size()) return FALSE;
            auto& target = contents.columns[wparam];
            if (column->mask & LVCF_FMT) target.format = column->fmt;
            if (column->mask & LVCF_WIDTH) target.width = column->cx;
            // A null text leaves the heading as it was, unlike set_item, where a null text clears
            // the cell.
            if ((column->mask & LVCF_TEXT) && column->pszText) target.text = column->pszText;
            return changed(TRUE);
        }
        case LVM_DELETECOLUMN:
            if (wparam >= contents.columns.size()) return FALSE;
            contents.columns.erase(contents.columns.begin() + static_cast<std::ptrdiff_t>(wparam));
            // The reverse of the shift in insert_column; rows too short to have a text in this
            // column are left alone.
            for (auto& item : contents.items)
                if (item.texts.size() > wparam)
                    item.texts.erase(item.texts.begin() + static_cast<std::ptrdiff_t>(wparam));
            return changed(TRUE);
        case LVM_GETCOLUMNWIDTH:
            return wparam < contents.columns.size() ? contents.columns[wparam].width : 0;
        case LVM_SETCOLUMNWIDTH:
            if (wparam >= contents.columns.size()) return FALSE;
            // The width is a signed 16-bit value: a low word of 0xFFFF is stored as -1, not 65535.
            contents.columns[wparam].width = static_cast<SHORT>(LOWORD(lparam));
            return changed(TRUE);
        case LVM_INSERTITEMA:
            return changed(insert_item(contents, reinterpret_cast<const LVITEMA*>(lparam)));
        case LVM_SETITEMA:
            return changed(set_item(contents, reinterpret_cast<const LVITEMA*>(lparam)));
        case LVM_GETITEMA:
            return get_item(contents, reinterpret_cast<LVITEMA*>(lparam));
        case LVM_SETITEMTEXTA: {
            auto* item = reinterpret_cast<LVITEMA*>(lparam);
            if (!item) return FALSE;
            // The row comes from the WPARAM and the mask is forced to text, so the caller's iItem
            // and mask do not matter. Working on a copy leaves the caller's structure unchanged.
            LVITEMA text = *item;
            text.iItem = static_cast<int>(wparam);
            text.mask = LVIF_TEXT;
            return changed(set_item(contents, &text));
        }
        case LVM_GETITEMTEXTA: {
            auto* item = reinterpret_cast<LVITEMA*>(lparam);
            // An unknown row answers 0 and the caller's buffer is not written, not even with a
            // NUL.
            if (!item || !valid_item(contents, static_cast<int>(wparam))) return 0;
            const auto& row = contents.items[wparam];
            return copy_text(row.text(static_cast<std::size_t>(std::max(item->iSubItem, 0))),
                             item->pszText, item->cchTextMax);
        }
        case LVM_GETITEMCOUNT:
            return static_cast<LRESULT>(contents.items.size());
        case LVM_DELETEITEM:
            if (!valid_item(contents, static_cast<int>(wparam))) return FALSE;
            contents.items.erase(contents.items.begin() + static_cast<std::ptrdiff_t>(wparam));
            return changed(TRUE);
        case LVM_DELETEALLITEMS:
            contents.items.clear();
            return changed(TRUE);
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            const DWORD previous = contents.extended_style;
            // A WPARAM of 0 replaces the whole style; otherwise only the bits it names change.
            // Style 0x21 with mask 0x01 and new value 0 becomes 0x20.
            const DWORD mask = wparam ? static_cast<DWORD>(wparam) : 0xFFFFFFFFu;
            contents.extended_style = (previous & ~mask) | (static_cast<DWORD>(lparam) & mask);
            return changed(previous);
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return contents.extended_style;
        case LVM_SETIMAGELIST: {
            // Guards the three-element array against an index past LVSIL_STATE.
            if (wparam > LVSIL_STATE) return 0;
            // The list replaced is handed back, not destroyed, so from here on it is the caller's
            // to destroy.
            const HIMAGELIST previous = data->image_lists[wparam];
            data->image_lists[wparam] = reinterpret_cast<HIMAGELIST>(lparam);
            // Painting is given only the contents, so this copy must follow the array's small
            // slot.
            if (wparam == LVSIL_SMALL) contents.small_images = data->image_lists[wparam];
            return changed(reinterpret_cast<LRESULT>(previous));
        }
        case LVM_GETIMAGELIST:
            return wparam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(data->image_lists[wparam]) : 0;
        case LVM_SETBKCOLOR:
            contents.background = static_cast<COLORREF>(lparam);
            return changed(TRUE);
        case LVM_GETBKCOLOR:
            return contents.background;
        case WM_DESTROY:
            // The list owns its image lists unless it was told they are shared.
            if (!(GetWindowLongA(list, GWL_STYLE) & LVS_SHAREIMAGELISTS))
                for (auto& images : data->image_lists) {
                    // Empty slots are skipped, and destroyed ones are set to null so that
                    // LVM_GETIMAGELIST cannot answer a dead handle.
                    if (images) ImageList_Destroy(images);
                    images = nullptr;
                }
            return 0;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            // WM_PRINTCLIENT brings its device context in the WPARAM, so that is passed along and
            // both messages draw through the same code.
            paint_control(list, message, wparam, [&](HDC dc, const RECT& client) {
                paint_list_view(list, dc, client, contents);
            });
            return 0;
        default:
            return DefWindowProcA(list, message, wparam, lparam);
    }
}

}  // namespace win::ui
