// The cartridge dialogs' rules: masked and shown expiration dates, the region code of a
// printhead identifier, merged part numbers and the shop-online setting.
#include "tools/cartridge_details.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(CartridgeDetails, ExpirationDateAfterTheMasksAsShown) {
    const struct {
        const char* date;
        int place, firstMask, secondMask;
        const char* shown;  // null: nothing shows
    } cases[] = {
        {"20081231", 0, 0, 0, "12/31/2008"},
        {"20270105", 3, 0, 0, "01/05/2027"},
        {"20081231", 1, 2, 0, nullptr},       // the first mask's bit empties its place
        {"20081231", 0, 2, 0, "12/31/2008"},  // and no other
        {"20081231", 2, 0, 4, nullptr},       // "Unknown" has seven characters
        {"20081231", 2, 4, 4, nullptr},
        {"20081231", 4, 0x1F, 0x1F, "12/31/2008"},  // places from 4 on are not masked
        {"2008123", 0, 0, 0, nullptr},
        {"200812310", 0, 0, 0, nullptr},
        {"", 0, 0, 0, nullptr},
        {"2008/1/3", 0, 0, 0, "1/3/2008"},  // empty parts between the slashes are skipped
    };
    for (const auto& c : cases) {
        const auto shown = ShownExpirationDate(
            MaskedExpirationDate(c.date, c.place, c.firstMask, c.secondMask, "Unknown"));
        EXPECT_EQ(shown ? std::optional<std::string>(shown->str()) : std::nullopt,
                  c.shown ? std::optional<std::string>(c.shown) : std::nullopt)
            << c.date << " at " << c.place;
    }
}

TEST(CartridgeDetails, RegionCodeIsTheTopOfTheSecondWord) {
    const struct {
        const char* id;
        std::optional<int> code;
    } cases[] = {
        {"0000000018000000", 3},  // 00011 on top
        {"3A7C91E02A4B6C8D", 5},
        {"00000000FFFFFFFF", 31},
        {"0123456789ABCDEF", 17},
        {"000000001800000", std::nullopt},  // 15 characters
        {"", std::nullopt},
        {"000000001800000099", 3},  // only eight characters from the ninth count
        {"FFFFFFFFG8000000", 0},    // a word that does not parse is 0
        {"000000001G000000", 0},    // the digits before the first other character: 1
        {"00000000f8000000", 31},
    };
    for (const auto& c : cases) EXPECT_EQ(RegionCodeFromPrintheadId(c.id), c.code) << c.id;
}

TEST(CartridgeDetails, PartNumbersMergedByWholeEntries) {
    const struct {
        std::vector<CString> lists;
        const char* merged;
    } cases[] = {
        {{"A|B", "B|C"}, "A, B, C"},
        {{"A|A"}, "A, A"},
        {{"A", "A|A"}, "A"},
        {{"C123", "C12"}, "C123, C12"},
        {{"", "B|C"}, "B, C"},
        {{" A | B ", "A|b"}, "A, B, b"},
        {{"A||B", "|C"}, "A, , B, C"},
        {{}, ""},
        {{"", ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MergePartNumbers(c.lists).str(), c.merged) << c.merged;
}

TEST(CartridgeDetails, ShopOnlineFunctionNamesLibraryAndEntry) {
    const struct {
        const char* value;
        const char* library;  // null: nothing is called
        const char* entry;
    } cases[] = {
        {"wbplug01.dll, ShowShopOnline", "wbplug01.dll", "ShowShopOnline"},
        {"  shop.dll ,  Open Shop ", "shop.dll", "OpenShop"},
        {"a.dll,b,c", "a.dll", "b,c"},
        {",Entry", "", "Entry"},
        {"wbplug01.dll", nullptr, nullptr},
        {"   ", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto function = ParseShopOnlineFunction(c.value);
        ASSERT_EQ(function.has_value(), c.library != nullptr) << c.value;
        if (!function) continue;
        EXPECT_EQ(function->library.str(), c.library);
        EXPECT_EQ(function->entry.str(), c.entry);
    }
}

}  // namespace
