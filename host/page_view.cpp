// Reading a plug-in page off its window.
#include "host/page_view.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "plugin/constant_tables.h"
#include "res/resource.h"
#include "win/kernel32/resource.h"
#include "win/kernel32/text.h"
#include "win/user32/window.h"

namespace workbay {
namespace {

// Copies a live page window into a plain PageView, which page_text prints and find_row searches
// without touching the window again. read_page finds the controls by consecutive ids and works out
// a row's feature keyword by comparing its label with the plug-in's strings. The positions of
// boxes and rows are both in the page's client coordinates, which is what lets page_text place a
// row in a box.
std::string text_of(HWND window) {
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

RECT client_rect(HWND page, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // A null source window means screen coordinates, which is what GetWindowRect gives. The
    // rectangle is passed as an array of its two corner points, hence the count of 2.
    MapWindowPoints(nullptr, page, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

std::string load(HMODULE resources, UINT id) {
    char text[512] = "";
    LoadStringA(resources, id, text, sizeof text);
    return text;
}

// The keyword whose label (or the label that stands in for it) reads `label`.
std::string key_of_label(HMODULE resources, const std::string& label) {
    // The test for an empty label keeps a blank one from matching a string id that loads as empty
    // text.
    for (const FeatureInfo& row : g_FeatureTable)
        if (!label.empty() && load(resources, row.nameStringId) == label) return row.key;
    // Labels that may stand in place of a feature's usual name. They are tried after the table, so
    // a match there comes first.
    const struct {
        UINT id;
        const char* key;
    } replacements[] = {{9051, "ALIGN"}, {9052, "CLEAN"}, {9053, "CONFIG"}};
    for (const auto& r : replacements)
        if (!label.empty() && load(resources, r.id) == label) return r.key;
    return {};
}

}  // namespace

PageView read_page(HWND page, HMODULE resources) {
    PageView view;
    view.title = text_of(page);
    for (int i = 0; i < 3; ++i) {
        HWND box = GetDlgItem(page, IDC_GROUPBOX1 + i);
        if (box == nullptr || !IsWindowVisible(box)) continue;
        const RECT rect = client_rect(page, box);
        view.groups.push_back({text_of(box), rect.top, rect.bottom});
    }
    for (int k = 0; k < 9; ++k) {
        HWND label = GetDlgItem(page, IDC_FEATURE_LABEL1 + k);
        HWND button = GetDlgItem(page, IDC_FEATURE_BUTTON1 + k);
        // Visibility is judged by the button; the label merely has to exist. Rows left out leave
        // gaps, so a row's index can differ from its place in the list.
        if (label == nullptr || button == nullptr || !IsWindowVisible(button)) continue;
        const std::string text = text_of(label);
        view.rows.push_back({k, key_of_label(resources, text), text, client_rect(page, button).top});
    }
    return view;
}

std::string page_text(const PageView& view) {
    std::ostringstream out;
    out << "page \"" << view.title << "\"\n";
    // Marks the rows already printed, so a row that lies within two boxes appears under the first
    // alone.
    std::vector<bool> shown(view.rows.size(), false);
    auto print_row = [&](std::size_t i, const char* indent) {
        const PageRow& row = view.rows[i];
        out << indent << "row " << row.index << "  " << (row.key.empty() ? "?" : row.key) << "  "
            << row.label << "\n";
        shown[i] = true;
    };
    for (const PageGroup& group : view.groups) {
        out << "  [" << group.caption << "]\n";
        // A box takes in its top edge but not its bottom: one from 10 to 60 holds a button at 10
        // and not one at 60.
        for (std::size_t i = 0; i < view.rows.size(); ++i)
            if (!shown[i] && view.rows[i].top >= group.top && view.rows[i].top < group.bottom)
                print_row(i, "    ");
    }
    for (std::size_t i = 0; i < view.rows.size(); ++i)
        if (!shown[i]) print_row(i, "  ");
    if (view.rows.empty()) out << "  (no features)\n";
    return out.str();
}

const PageRow* find_row(const PageView& view, const std::string& key_or_row) {
    // Text made up of digits alone is taken as a row number, anything else as a keyword, so "-1"
    // is looked up as a keyword. The unsigned char parameter matters because isdigit is undefined
    // for negative values.
    const bool number = !key_or_row.empty() &&
                        std::all_of(key_or_row.begin(), key_or_row.end(),
                                    [](unsigned char c) { return std::isdigit(c) != 0; });
    for (const PageRow& row : view.rows) {
        if (number ? row.index == win::parse_decimal(key_or_row)
                   : win::mb_equal_no_case(row.key, key_or_row))
            return &row;
    }
    return nullptr;
}

}  // namespace workbay
