// The information dialogs' rules that the printer's states alone do not reach: the printhead
// states beyond the known ones, the battery levels at and beyond the picture ranges' ends, the
// power word of unusual feature values, and the power status dialog's management client.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "machine/call_log.h"
#include "machine/machine.h"
#include "res/info_resource.h"
#include "service_fixture.h"
#include "tools/power_status_dlg.h"
#include "tools/printhead_health_dlg.h"

namespace {

TEST(PrintheadStates, UnknownStatesShowReplace) {
    struct Case {
        int state;
        UINT text;
        UINT icon;
    };
    for (const Case& c : {Case{0, IDS_STATE_GOOD, IDB_STATE_GOOD}, Case{1, IDS_STATE_MONITOR, IDB_STATE_MONITOR},
                          Case{3, IDS_STATE_REPLACE, IDB_STATE_REPLACE}, Case{4, IDS_STATE_MISSING, IDB_STATE_REPLACE},
                          Case{5, IDS_STATE_REPLACE, IDB_STATE_REPLACE}, Case{-1, IDS_STATE_REPLACE, IDB_STATE_REPLACE}}) {
        const PrintheadStateView view = ViewOfPrintheadState(c.state);
        EXPECT_EQ(view.textId, c.text) << c.state;
        EXPECT_EQ(view.iconId, c.icon) << c.state;
    }
}

TEST(BatteryLevels, EachRangeEndsWhereTheNextBegins) {
    struct Case {
        int level;
        const char* picture;
        bool shown;
    };
    for (const Case& c : {Case{-1, "BatteryUnknownBmp", false}, Case{1, "BatteryL1Bmp", true},
                          Case{24, "BatteryL1Bmp", true}, Case{26, "BatteryL2Bmp", true},
                          Case{49, "BatteryL2Bmp", true}, Case{51, "BatteryL3Bmp", true},
                          Case{74, "BatteryL3Bmp", true}, Case{100, "BatteryL4Bmp", true},
                          Case{253, "BatteryUnknownBmp", false}, Case{256, "BatteryUnknownBmp", false}}) {
        const BatteryView view = ViewOfBatteryLevel(c.level);
        EXPECT_STREQ(view.pictureKey, c.picture) << c.level;
        EXPECT_EQ(view.levelShown, c.shown) << c.level;
    }
}

TEST(PowerWord, OnlyFromALastEntryOfId0D) {
    struct Case {
        const char* features;
        std::optional<int> word;
    };
    for (const Case& c : {Case{"05A1B2C3,0D64A0", 0x64A0}, Case{"05A1B2C3,0d3c40", 0x3C40},
                          Case{"0D64A0,0D1040", 0x1040}, Case{"0D64A0", std::nullopt},
                          Case{"05A1B2C3,0E1d40", std::nullopt}, Case{"05A1B2C3,0D", std::nullopt},
                          Case{"05A1B2C3,0Dxy", std::nullopt}, Case{"05A1B2C3,0D64zz", 0x64},
                          Case{"", std::nullopt}}) {
        EXPECT_EQ(PowerWordFromFeatures(c.features), c.word) << c.features;
    }
}

TEST(PowerStatusClient, IsReleasedWhenTheDialogGoesWhateverTheReachThenSays) {
    tools_test::ServiceMachine m;
    m.Route(2);
    auto& calls = machine::current().part<machine::CallLog>();
    auto dialog = std::make_unique<CPowerStatusDlg>(IDD_POWER_STATUS, &m.host, "POWERSTATUS", nullptr);
    ASSERT_EQ(calls.calls_to("KvoOpen").size(), 1u);
    m.host.set_reach("POWERSTATUS", 1);
    dialog.reset();
    EXPECT_EQ(calls.calls_to("KvoClose").size(), 1u);
}

}  // namespace
