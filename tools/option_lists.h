// The choice lists of the settings dialogs: the rows of one constant table that a comma-separated
// value of the dialog's configuration section names, in table order and each once, handed back as
// copies of the rows and as their display names at the same positions; and the row behind a
// combo box's entry, which is the row at the entry's index.
#pragma once

#include <vector>

#include "fw/array.h"
#include "fw/string.h"
#include "plugin/workbay_host.h"
#include "win/user32/controls.h"
#include "win/user32/dialog.h"

// How one list is read: its key, the size of the buffer its value is read into, and how its
// tokens meet the table's keys.
struct OptionListRule {
    const char* key;
    int bufferSize;
    bool removeSpaces;  // every blank of the value goes before it is split
    bool ignoreCase;    // tokens and keys are compared upper-cased
};

inline constexpr OptionListRule kLanguageList{"SupportedLanguages", 64000, true, true};
inline constexpr OptionListRule kPaperTypeList{"PaperType", 260, false, false};
inline constexpr OptionListRule kPaperSizeList{"PaperSize", 260, false, false};
inline constexpr OptionListRule kPhotoSizeList{"PhotoSize", 260, false, false};
inline constexpr OptionListRule kAutoOffTimeList{"AutoOffTime", 260, false, true};

// Marks, one per table key, of the rows that the value of `rule.key` in `section` names.
std::vector<bool> NamedRows(AWorkbayHost* host, const char* section, const OptionListRule& rule,
                       const char* const* keys, int keyCount);

// The display name of a row: its string in the resource module, empty when missing.
CString OptionName(UINT nameStringId);

// Appends the named rows of `table` to `rows` and their names to `names`; neither is cleared
// first. Always true.
template <class Row, int N>
bool LoadOptionList(AWorkbayHost* host, const char* section, const OptionListRule& rule,
                    const Row (&table)[N], CArray<Row>* rows, CStringArray* names) {
    const char* keys[N];
    for (int i = 0; i < N; ++i) keys[i] = table[i].key;
    const std::vector<bool> named = NamedRows(host, section, rule, keys, N);
    for (int i = 0; i < N; ++i) {
        if (!named[i]) continue;
        rows->Add(table[i]);
        names->Add(OptionName(table[i].nameStringId));
    }
    return true;
}

// The row of the entry selected in combo box `comboId`, or null when none is.
template <class Row>
const Row* SelectedRow(HWND dialog, int comboId, const CArray<Row>& rows) {
    const auto entry = static_cast<INT_PTR>(SendDlgItemMessageA(dialog, comboId, CB_GETCURSEL, 0, 0));
    return entry >= 0 && entry < rows.GetSize() ? &rows[entry] : nullptr;
}

// Selects the entry of the first row whose `code` is `value`; the selection stays when none is.
template <class Row>
void SelectRowWithCode(HWND dialog, int comboId, const CArray<Row>& rows, int Row::*code, int value) {
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        if (rows[i].*code != value) continue;
        SendDlgItemMessageA(dialog, comboId, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        return;
    }
}
