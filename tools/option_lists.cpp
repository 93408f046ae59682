/*
 * Turns a comma-separated configuration value into marks on the rows of a key table, and loads the
 * display names that go with such rows.
 */
#include "tools/option_lists.h"

#include "fw/app.h"
#include "plugin/ui_helpers.h"

std::vector<bool> NamedRows(AWorkbayHost* host, const char* section, const OptionListRule& rule,
                            const char* const* keys, int keyCount) {
    // Marking rows instead of collecting tokens keeps the table's order and drops duplicates: with
    // keys A, B, C, the value "C,A,C" marks the first and third. A token that equals no key is
    // ignored.
    std::vector<bool> named(static_cast<std::size_t>(keyCount), false);
    std::vector<char> value(static_cast<std::size_t>(rule.bufferSize), '\0');
    host->ReadString(section, rule.key, "", value.data(), rule.bufferSize, host->GetConfigFile());

    CStringArray tokens;
    SplitString(value.data(), &tokens, ",", rule.removeSpaces);
    for (INT_PTR t = 0; t < tokens.GetSize(); ++t) {
        CString token = tokens[t];
        if (rule.ignoreCase) token.MakeUpper();
        for (int row = 0; row < keyCount; ++row) {
            CString key = keys[row];
            if (rule.ignoreCase) key.MakeUpper();
            if (key == token) named[static_cast<std::size_t>(row)] = true;
        }
    }
    return named;
}

CString OptionName(UINT nameStringId) {
    CString name;
    name.LoadString(AfxGetResourceHandle(), nameStringId);
    return name;
}
