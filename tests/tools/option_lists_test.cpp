// The settings dialogs' choice lists as one table: the configured value of each list's key, and
// the rows it gives (the printer's codes, in table order) with their display names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/constant_tables.h"
#include "plugin/fake_host.h"
#include "tools/option_lists.h"

namespace {

// Feeds configured key lists to LoadOptionList and compares the rows and names that come back. A
// List value selects the rule, the table and the code member in the second Load, which hands them
// to the template above it; that one calls the loader and copies its two arrays into a Listed. The
// same value also indexes the key names in the parameterised test, so the enumerators and that
// array must keep one order. A last test checks what happens to lists that are not empty at the
// start.
enum List { languages, paperTypes, paperSizes, photoSizes, autoOffTimes };

struct ListCase {
    const char* what;
    List list;
    // Null and "" are different cases: the first leaves the key unset, the second sets it to empty
    // text.
    const char* value;  // null: the key is absent
    std::vector<int> codes;
    std::vector<std::string> names;
};

// The two lists run in step: the name at an index belongs to the code at that index.
struct Listed {
    std::vector<int> codes;
    std::vector<std::string> names;
};

// The member pointer picks the column to compare, since the tables call it id or deviceCode.
// Taking the table as an array reference lets N be deduced from it.
template <class Row, int N>
Listed Load(FakeHost& host, const OptionListRule& rule, const Row (&table)[N], int Row::*code) {
    CArray<Row> rows;
    CStringArray names;
    // Success is expected even when the key is absent or nothing matches; the lists are then just
    // empty.
    EXPECT_TRUE(LoadOptionList(&host, "SETTINGS", rule, table, &rows, &names));
    // An EXPECT, because the ASSERT forms return without a value and so do not compile in a
    // function that returns one. The loop below relies on the equal sizes.
    EXPECT_EQ(rows.GetSize(), names.GetSize());
    Listed listed;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        listed.codes.push_back(rows[i].*code);
        listed.names.emplace_back(names[i].GetString());
    }
    return listed;
}

Listed Load(FakeHost& host, List list) {
    switch (list) {
    case languages: return Load(host, kLanguageList, g_ControlPanelLanguageTable, &ControlPanelLanguageInfo::id);
    case paperTypes: return Load(host, kPaperTypeList, g_DPOFMediaTypeTable, &DPOFMediaTypeInfo::deviceCode);
    case paperSizes: return Load(host, kPaperSizeList, g_DPOFMediaSizeTable, &DPOFMediaSizeInfo::deviceCode);
    case photoSizes: return Load(host, kPhotoSizeList, g_DPOFPhotoSizeTable, &DPOFPhotoSizeInfo::deviceCode);
    case autoOffTimes: return Load(host, kAutoOffTimeList, g_AutoOffTimeTable, &AutoOffTimeInfo::deviceCode);
    }
    // Reached only by a value that is no enumerator.
    return {};
}

// Rows come out in the table's order, so "NEVER,15MIN" gives 1 and then 999, and a repeated name
// adds no second row. Blanks matter by list: " FRENCH " still matches a language, but " 30MIN"
// matches no time. Paper sizes may share a code: 71, 76 and 121 appear twice in the full list, and
// there the names tell the bordered row from the borderless one.
const ListCase kCases[] = {
    {"times in table order, whatever the order named", autoOffTimes, "NEVER,15MIN", {1, 999}, {"15 mins", "Never"}},
    {"a time named twice is listed once", autoOffTimes, "15MIN,15MIN", {1}, {"15 mins"}},
    {"times match in any case", autoOffTimes, "15min,Never", {1, 999}, {"15 mins", "Never"}},
    {"a time after a blank matches nothing", autoOffTimes, "15MIN, 30MIN", {1}, {"15 mins"}},
    {"languages lose their blanks", languages, " ENGLISH, FRENCH ", {1, 2}, {"English", "French"}},
    {"a language's own key in lower case", languages, "kanji", {15}, {"Kanji"}},
    {"a language's own key in upper case", languages, "KANJI", {15}, {"Kanji"}},
    {"only the table's spelling of a key matches", languages, "EAST_EUROPEAN,east_eurporean", {24}, {"East European"}},
    {"an empty token matches nothing", languages, "ENGLISH,,GERMAN,", {1, 3}, {"English", "German"}},
    {"paper types keep the blanks inside their keys", paperTypes, "Plain Paper,Photo Paper", {0, 2},
     {"Plain Paper", "Photo Paper"}},
    {"paper types keep a blank after a comma", paperTypes, "Photo Paper, Plain Paper", {2}, {"Photo Paper"}},
    {"paper sizes match only in their own case", paperSizes, "letter,A4", {26}, {"A4 (210 x 297 mm)"}},
    {"every paper size, both rows of each shared code, bordered first", paperSizes,
     "Borderless Photo L,Photo L,Borderless Hagaki Card,Hagaki Card,Borderless Photo 4R,Photo 4R,Photo 5R,"
     "Legal,A4,Letter",
     {2, 26, 3, 71, 76, 122, 121, 76, 71, 121},
     {"Letter (8.5 x 11 in.)", "A4 (210 x 297 mm)", "Legal (8.5 x 14 in.)", "Hagaki Card (100 x 148 mm)",
      "Photo 4R (4 x 6 in)", "Photo 5R (5 x 7 in)", "Photo L (89 x 127 mm)", "Borderless Photo 4R",
      "Borderless Hagaki Card (100 x 148 mm)", "Borderless Photo L (89 x127 mm)"}},
    {"photo sizes", photoSizes, "4x6 in.,Index,200x250 mm", {1, 5, 17}, {"Index", "4 x 6 in.", "200 x 250 mm"}},
    {"an absent key lists nothing", languages, nullptr, {}, {}},
    {"an empty value lists nothing", paperSizes, "", {}, {}},
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.what; }

class OptionLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(OptionLists, ListTheNamedRowsInTableOrder) {
    const ListCase& c = GetParam();
    FakeHost host;
    const char* keys[] = {"SupportedLanguages", "PaperType", "PaperSize", "PhotoSize", "AutoOffTime"};
    if (c.value != nullptr) host.set("SETTINGS", keys[c.list], c.value);
    // Another list's key in the same section is not read.
    host.set("SETTINGS", keys[(c.list + 1) % 5], "ENGLISH,Plain Paper,Letter,Index,15MIN");
    const Listed listed = Load(host, c.list);
    EXPECT_EQ(listed.codes, c.codes);
    EXPECT_EQ(listed.names, c.names);
}

INSTANTIATE_TEST_SUITE_P(Table, OptionLists, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ListCase>& test) {
                             // GoogleTest accepts letters, digits and underscores in a name, so
                             // other characters become underscores. Two cases whose texts differ
                             // only in punctuation would collide, and duplicate names are
                             // rejected.
                             std::string name;
                             // The cast matters: isalnum is undefined for a negative char.
                             for (const char* p = test.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(OptionLists, AppendToWhatTheListsHoldAlready) {
    FakeHost host;
    host.set("SETTINGS", "AutoOffTime", "30MIN");
    CArray<AutoOffTimeInfo> rows;
    // Both lists start with one entry, so they are still in step when the loader adds to them.
    rows.Add(g_AutoOffTimeTable[6]);
    CStringArray names;
    names.Add("Never");
    LoadOptionList(&host, "SETTINGS", kAutoOffTimeList, g_AutoOffTimeTable, &rows, &names);
    // An ASSERT, so that the test stops before it reads a second row that is not there.
    ASSERT_EQ(rows.GetSize(), 2);
    EXPECT_EQ(rows[1].deviceCode, 2);
    EXPECT_EQ(names[1], "30 mins");
}

}  // namespace
