// The information dialogs' rules that the printer's states alone do not reach: the printhead
// states beyond the known ones, the battery levels at and beyond the picture ranges' ends, the
// power word of unusual feature values, the power status dialog's management client, and what
// the dialogs do when the printer stops answering.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/call_log.h"
#include "machine/faults.h"
#include "machine/machine.h"
#include "machine/user.h"
#include "plugin/constant_tables.h"
#include "plugin/page_tools.h"
#include "res/info_resource.h"
#include "service_fixture.h"
#include "tools/power_status_dlg.h"
#include "tools/printhead_health_dlg.h"

namespace {

// Checks three mapping functions against value tables, then the life of the power status dialog's
// client, then whole dialogs run against a printer that fails. In the last part a FailureCase says
// how the printer breaks and how the person answers. The dialog is started through GetFeatureTool,
// a ScriptedPerson breaks the printer while it is open and records what appears, and the test
// compares that record and the printer's log with the case. The ServiceMachine is built first,
// because the faults and the person are then reached through machine::current().
TEST(PrintheadStates, UnknownStatesShowReplace) {
    struct Case {
        int state;
        UINT text;
        UINT icon;
    };
    // State 4 has a text of its own but shares the picture of Replace, while 3, 5 and -1 give
    // Replace for both.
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
    // The pairs 24 and 26, and 49 and 51, stand on either side of a picture change. Outside the
    // ranges, -1, 253 and 256 give the unknown picture and hide the level.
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
    // The entry must follow another one, so "0D64A0" alone gives no word, and with two such
    // entries the last wins: "0D64A0,0D1040" gives 0x1040. Hex digits are read in either case up
    // to the first other character: "0D64zz" gives 0x64, while "0Dxy" has no digit to start with
    // and gives nothing.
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
    // Constructing the dialog is enough to open the client; it is not shown here.
    auto dialog = std::make_unique<CPowerStatusDlg>(IDD_POWER_STATUS, &m.host, "POWERSTATUS", nullptr);
    ASSERT_EQ(calls.calls_to("KvoOpen").size(), 1u);
    // The answer changes while the dialog holds its client. A destructor that asked the host again
    // could then skip the close, so the single KvoClose shows that the release does not hang on
    // the new answer.
    m.host.set_reach("POWERSTATUS", 1);
    dialog.reset();
    EXPECT_EQ(calls.calls_to("KvoClose").size(), 1u);
}

// Answers each dialog with its step after doing what the case does to the printer while the
// dialog is open; acknowledges every message box. Keeps what the person was shown.
class ScriptedPerson final : public machine::Person {
public:
    ScriptedPerson(std::vector<std::string> steps, std::function<void()> whileOpen)
        : steps_(std::move(steps)), whileOpen_(std::move(whileOpen)) {}
    // Message boxes are recorded but use up no step, so a case's steps list the answers to dialogs
    // alone.
    std::optional<std::string> ask(const machine::UserQuestion& question) override {
        if (question.kind == machine::UserQuestion::Kind::message_box) {
            seen.push_back("message " + question.text);
            return "answer ok";
        }
        seen.push_back(tools_test::DescribeDialog(question.contents));
        // The member is emptied before the call, so the printer is changed once, at the first
        // dialog question. Paper handling asks twice, for "press 6203" and "press 1", and would
        // otherwise have its fault set up a second time.
        if (whileOpen_) std::exchange(whileOpen_, nullptr)();
        if (next_ == steps_.size()) return std::nullopt;
        return steps_[next_++];
    }
    void show(const machine::UserQuestion&) override {}

    std::vector<std::string> seen;

private:
    std::vector<std::string> steps_;
    std::size_t next_ = 0;
    std::function<void()> whileOpen_;
};

// These numbers index g_FeatureTable and also select the tool in GetFeatureTool, so they must
// follow any reordering there.
constexpr int kHardwareInfo = 2;
constexpr int kPrintheadHealth = 3;
constexpr int kPaperHandling = 10;
constexpr int kPowerStatus = 12;
const std::string kPaperDialog = "dialog &OK|&Cancel:";
const std::string kNoTwoWayLink =
    "message The computer is unable to establish two-way communication with the device.";

struct FailureCase {
    const char* what;
    int feature;
    int reach;
    std::vector<std::string> steps;
    std::function<void(tools_test::ServiceMachine&)> whileOpen;  // null: the device id is broken from the start
    // Compared whole and in order, so an extra message box fails the case as surely as a missing
    // one.
    std::vector<std::string> seen;
    // The log lines that begin with "set "; an empty list demands that nothing was written.
    std::vector<std::string> writes;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside FailureCase;
// without it a failing case is printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }

// A function and not a stored reference, because the case table is initialised before a test has
// built its machine.
machine::Faults& Faults() { return machine::current().part<machine::Faults>(); }

// Objects at namespace scope are initialised in the order of their definitions, so the strings
// used in these rows must stay above the table.
const FailureCase kFailureCases[] = {
    {"hardware: no device id through the port", kHardwareInfo, 1, {}, nullptr, {kNoTwoWayLink}, {}},
    {"printhead health: no device id through the port", kPrintheadHealth, 1, {}, nullptr, {kNoTwoWayLink}, {}},
    {"power status: no device id through the port shows not available", kPowerStatus, 1, {"press 1"}, nullptr,
     {R"(dialog &OK: "Power Mode:" "Battery Level:" "Not Available")"}, {}},
    {"paper handling: no device id through the port", kPaperHandling, 1, {}, nullptr, {kNoTwoWayLink}, {}},
    {"paper handling: the printer stops answering before OK: nothing written", kPaperHandling, 2,
     {"press 6203", "press 1"},
     [](tools_test::ServiceMachine& m) { m.printer->remove_object({1, 1, 3, 6}); },
     {kPaperDialog, kPaperDialog, kNoTwoWayLink}, {}},
    {"paper handling: a lock not read on OK is cleared first", kPaperHandling, 2, {"press 6203", "press 1"},
     [](tools_test::ServiceMachine&) {
         // Set up from the open dialog, so the reads made before its first question are not hit.
         // The lock's state is then unknown at OK, and the expected writes are lock 0, tray 2,
         // lock 1: the tray is changed between clearing and setting the lock.
         Faults().fail({"KvoGetObject", "", KVO_E_NOOBJECT, 1, 1});  // the firmware read passes
     },
     {kPaperDialog, kPaperDialog},
     {"set tray lock to 0", "set default tray to 2", "set tray lock to 1"}},
};

class StoppedPrinter : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StoppedPrinter, EachDialogShowsWhatItCouldRead) {
    const FailureCase& c = GetParam();
    tools_test::ServiceMachine m;
    m.Route(c.reach);
    m.host.set("PRINTHEADHEALTH", "NumOfPrintheads", "2");
    if (c.whileOpen == nullptr) Faults().break_device_id("", {machine::DeviceIdAnswer::Kind::Empty, ""});
    std::function<void()> whileOpen;
    // The wrapper holds the machine and the case by reference; both outlive the dialog, which runs
    // inside this test. An empty function stays empty, so the person then changes nothing.
    if (c.whileOpen) whileOpen = [&] { c.whileOpen(m); };
    auto person = std::make_shared<ScriptedPerson>(c.steps, whileOpen);
    machine::current().part<machine::User>().set_person(person);
    // Drops what was logged during setup, so the writes compared below come from the dialog.
    m.printer->clear_log();
    GetFeatureTool(c.feature)(&m.host, g_FeatureTable[c.feature], nullptr);
    EXPECT_EQ(person->seen, c.seen);
    std::vector<std::string> writes;
    // rfind with position 0 tests the start of the line alone; log lines of other kinds are passed
    // over.
    for (const std::string& line : m.printer->log())
        if (line.rfind("set ", 0) == 0) writes.push_back(line);
    EXPECT_EQ(writes, c.writes);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoppedPrinter, ::testing::ValuesIn(kFailureCases));

}  // namespace
