// The invariants the readers of the constant tables rely on.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>

#include "plugin/constant_tables.h"

namespace {

// Walks the plug-in's constant tables and checks the numbering, uniqueness and order that code
// looking rows up by index or device code can build on. Each test only reads global arrays, so the
// tests share no changing state and can run in any order. Loops check the rules for whole tables,
// and a few fixed rows pin exact values, so a shifted or inserted row shows up.
TEST(FeatureTable, IdIsRowNumberAndKeysAreUnique) {
    std::set<std::string> keys;
    for (int row = 0; row < FEATURE_COUNT; ++row) {
        EXPECT_EQ(g_FeatureTable[row].id, row);
        EXPECT_EQ(g_FeatureTable[row].iconId, 0u);
        // insert reports false in second when the key is already in the set, which is how a
        // duplicate is caught.
        EXPECT_TRUE(keys.insert(g_FeatureTable[row].key).second) << g_FeatureTable[row].key;
    }
    EXPECT_EQ(g_FeatureTable[5].nameStringId, 6505u);
    EXPECT_STREQ(g_FeatureTable[5].key, "CLEAN");
}

TEST(LanguageTable, CodesRunInOrderAndNamesFollowThem) {
    int mixed_case_keys = 0;
    for (int row = 0; row < CONTROL_PANEL_LANGUAGE_COUNT; ++row) {
        const auto& lang = g_ControlPanelLanguageTable[row];
        // Ids start at 1, not 0: row 25 has id 26 and so the name string 8508 + 26 = 8534.
        EXPECT_EQ(lang.id, row + 1);
        EXPECT_EQ(lang.nameStringId, 8508u + static_cast<UINT>(lang.id));
        for (const char* c = lang.key; *c != '\0'; ++c) {
            // The cast keeps islower defined for bytes above 127, which may be negative as char.
            if (std::islower(static_cast<unsigned char>(*c))) {
                ++mixed_case_keys;
                EXPECT_STREQ(lang.key, "Kanji");
                // One lower-case letter is enough, so a key is counted once however many it has.
                break;
            }
        }
    }
    EXPECT_EQ(mixed_case_keys, 1);
    EXPECT_STREQ(g_ControlPanelLanguageTable[25].key, "CANDIANFRENCH");
}

TEST(MediaSizeTable, CodeAndBorderTellARowAndBorderedComesFirst) {
    std::set<std::pair<int, int>> pairs;
    for (int row = 0; row < DPOF_MEDIA_SIZE_COUNT; ++row) {
        const auto& size = g_DPOFMediaSizeTable[row];
        EXPECT_TRUE(size.border == 1 || size.border == 2);
        EXPECT_TRUE(pairs.insert({size.deviceCode, size.border}).second) << size.key;
        if (size.border == 1) {
            bool bordered_before = false;
            // Looks only at rows above this one: a search by device code from the top then meets
            // the row with border 2 first.
            for (int earlier = 0; earlier < row; ++earlier)
                bordered_before |= g_DPOFMediaSizeTable[earlier].deviceCode == size.deviceCode &&
                                   g_DPOFMediaSizeTable[earlier].border == 2;
            EXPECT_TRUE(bordered_before) << size.key;
        }
    }
}

TEST(DeviceCodes, GapsAndSpecialCodesStandAsThePrinterUsesThem) {
    std::set<int> photo_codes;
    for (const auto& p : g_DPOFPhotoSizeTable) photo_codes.insert(p.deviceCode);
    for (int absent : {3, 9, 10, 16}) EXPECT_EQ(photo_codes.count(absent), 0u) << absent;
    // The set drops repeated codes, so equal sizes prove that no two photo sizes share one.
    EXPECT_EQ(photo_codes.size(), static_cast<size_t>(DPOF_PHOTO_SIZE_COUNT));
    EXPECT_EQ(g_AutoOffTimeTable[AUTO_OFF_TIME_COUNT - 1].deviceCode, 999);
    EXPECT_EQ(g_DPOFMediaTypeTable[0].deviceCode, 0);
    EXPECT_EQ(g_DPOFMediaTypeTable[4].deviceCode, 8);
    for (int n = 0; n < PRINTHEAD_BITMAP_COUNT; ++n)
        EXPECT_EQ(g_PrintheadBitmapTable[n].defaultBitmapId, 5401u + static_cast<UINT>(n));
}

}  // namespace
