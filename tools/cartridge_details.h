// The rules of the cartridge dialogs that need no window: how an expiration date is masked and
// shown, the region code a printhead identifier carries, how the part numbers of several sales
// regions are merged, and how the shop-online setting names its library and entry point.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fw/string.h"

// The date text of cartridge place `place` after the printer's two supply masks (bit i for
// place i; only places 0 to 3 are masked): a set bit of the first mask empties it, a set bit of
// the second then replaces it with `unknownText`.
CString MaskedExpirationDate(CString date, int place, int firstMask, int secondMask,
                             const CString& unknownText);

// An eight-character date written year, month, day ("20081231") as the person reads it,
// month/day/year ("12/31/2008"); null for a text of any other length, which shows nothing.
std::optional<CString> ShownExpirationDate(const CString& date);

// The sales-region code of a printhead identifier: the top five bits of its second 8-digit
// hexadecimal word (0 to 31); null for a text of 15 characters or fewer. Each word is worth its
// leading hexadecimal digits, 0 when it has none.
std::optional<int> RegionCodeFromPrintheadId(const std::string& id);

// The part-number text of a cartridge from the "|" part-number lists of its region codes, in the
// codes' order, every blank removed: the first list's entries joined by ", " as they are,
// duplicates too; a later list adds only the entries not yet listed, compared whole ("C12" is
// kept after "C123").
CString MergePartNumbers(const std::vector<CString>& listsByRegion);

// The shop-online library and its entry point.
struct ShopOnlineFunction {
    CString library;
    CString entry;
};
// The "Function" setting, every space removed, cut at its first ",": library, then entry point.
// Null for an empty value or one without ",".
std::optional<ShopOnlineFunction> ParseShopOnlineFunction(CString value);
