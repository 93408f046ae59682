/*
 * Turns raw cartridge values into what the dialogs show or look up, without touching a window or a
 * device. The functions keep no state; one dialog passes a date through MaskedExpirationDate and
 * then ShownExpirationDate, the other uses RegionCodeFromPrintheadId to choose the lists it gives
 * to MergePartNumbers.
 */
#include "tools/cartridge_details.h"

#include <cctype>
#include <set>

#include "devaccess/spooler_helpers.h"
#include "plugin/ui_helpers.h"

namespace {

constexpr int kDatePlacesMasked = 4;
constexpr int kDateLength = 8;
constexpr int kWordLength = 8;
constexpr std::size_t kShortestPrintheadId = 16;
constexpr int kRegionShift = 27;

// The value of the leading hexadecimal digits of an 8-character word.
unsigned int WordValue(const std::string& word) {
    // The cast keeps isxdigit defined for characters with a negative value. Counting stops at the
    // first other character, so "12G45678" is worth 0x12.
    std::size_t digits = 0;
    while (digits < word.size() && std::isxdigit(static_cast<unsigned char>(word[digits])))
        ++digits;
    return ParseHex(word.c_str(), static_cast<int>(digits));
}

}  // namespace

CString MaskedExpirationDate(CString date, int place, int firstMask, int secondMask,
                             const CString& unknownText) {
    // The range check also keeps the shift below valid for a negative or large place.
    if (place < 0 || place >= kDatePlacesMasked || (firstMask == 0 && secondMask == 0)) return date;
    const unsigned int bit = 1u << place;
    if (static_cast<unsigned int>(firstMask) & bit) date.Empty();
    // Tested last, so a place with its bit set in both masks gets the unknown text and not an
    // empty one.
    if (static_cast<unsigned int>(secondMask) & bit) date = unknownText;
    return date;
}

std::optional<CString> ShownExpirationDate(const CString& date) {
    if (date.GetLength() != kDateLength) return std::nullopt;
    CString separated = date;
    // The later position goes first, so that position 4 does not move: "20081231" becomes
    // "200812/31", then "2008/12/31".
    separated.Insert(6, '/');
    separated.Insert(4, '/');
    CStringArray parts;
    SplitString(separated, &parts, "/", false);
    std::vector<CString> fields;  // year, month, day
    for (INT_PTR i = 0; i < parts.GetSize() && fields.size() < 3; ++i)
        if (!parts[i].IsEmpty()) fields.push_back(parts[i]);
    // Text that already holds slashes can yield fewer than three parts; the missing ones become
    // empty, which keeps the indexes below valid.
    fields.resize(3);
    return fields[1] + "/" + fields[2] + "/" + fields[0];
}

std::optional<int> RegionCodeFromPrintheadId(const std::string& id) {
    if (id.size() < kShortestPrintheadId) return std::nullopt;
    const unsigned int second = WordValue(id.substr(kWordLength, kWordLength));
    // A second word of "48000000" gives 0x48000000 >> 27 = 9. A word cut short by another
    // character is not padded: "48" followed by a blank is worth 0x48 and gives 0.
    return static_cast<int>(second >> kRegionShift);
}

// The lists "A|B|B" and "B|C" give "A, B, B, C": the repeated B of the first list stays, the B of
// the second is dropped.
CString MergePartNumbers(const std::vector<CString>& listsByRegion) {
    CString text;
    std::set<CString> listed;
    for (std::size_t region = 0; region < listsByRegion.size(); ++region) {
        CStringArray entries;
        SplitString(listsByRegion[region], &entries, "|", true);
        for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
            const CString& entry = entries[i];
            if (region == 0) {
                if (i > 0) text += ", ";
            } else {
                // A later region adds only what is new; an empty entry never is.
                if (entry.IsEmpty() || listed.count(entry) != 0) continue;
                if (!text.IsEmpty()) text += ", ";
            }
            text += entry;
            listed.insert(entry);
        }
    }
    return text;
}

std::optional<ShopOnlineFunction> ParseShopOnlineFunction(CString value) {
    // Spaces go before the comma is searched, so its position fits the shortened text. Only the
    // first comma cuts: "a, b,c" gives "a" and "b,c".
    value.Remove(' ');
    const int comma = value.Find(',');
    if (value.IsEmpty() || comma < 0) return std::nullopt;
    return ShopOnlineFunction{value.Left(comma), value.Mid(comma + 1)};
}
