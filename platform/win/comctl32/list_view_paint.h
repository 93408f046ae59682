// What a list view holds and how it draws it in report view (for the platform layer's units).
#pragma once

#include <string>
#include <vector>

#include "win/comctl32/common_controls.h"

namespace win::ui {

struct ListViewColumn {
    int format = LVCFMT_LEFT;
    int width = 0;
    std::string text;
};

struct ListViewItem {
    std::vector<std::string> texts;  // the item's text, then its sub-items'
    int image = -1;
    LPARAM param = 0;
    UINT state = 0;

    std::string text(std::size_t sub_item) const {
        return sub_item < texts.size() ? texts[sub_item] : std::string();
    }
};

struct ListViewContents {
    std::vector<ListViewColumn> columns;
    std::vector<ListViewItem> items;
    DWORD extended_style = 0;
    COLORREF background = RGB(255, 255, 255);
    HIMAGELIST small_images = nullptr;
};

// The header row, then one row per item, its small picture before the item's text; grid lines
// with LVS_EX_GRIDLINES.
void paint_list_view(HWND list, HDC dc, const RECT& client, const ListViewContents& contents);

}  // namespace win::ui
