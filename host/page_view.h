// What the host sees of a plug-in page: its group boxes and rows read off the page window, each
// row with the feature keyword its label stands for.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace workbay {

struct PageRow {
    int index = 0;        // 0-8: the row's label and button ids follow from it
    std::string key;      // the feature keyword, empty when the label is not a feature's
    std::string label;
    int top = 0;          // the button's top in the page's client area
};

struct PageGroup {
    std::string caption;
    int top = 0;
    int bottom = 0;
};

struct PageView {
    std::string title;
    std::vector<PageGroup> groups;
    std::vector<PageRow> rows;
};

// Reads the page; labels are matched to keywords through the strings of `resources` (the
// module the plug-in takes its strings from).
PageView read_page(HWND page, HMODULE resources);
// The page as text: each visible group box with the rows it holds, then rows outside any box.
std::string page_text(const PageView& view);
// The row of a keyword (without regard to case) or of a row number; null when there is none.
const PageRow* find_row(const PageView& view, const std::string& key_or_row);

}  // namespace workbay
