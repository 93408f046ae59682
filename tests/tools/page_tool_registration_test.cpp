// The tools the page opens, as the tools register them: which features have one, and what the
// registered tool of each opens with its settings.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "plugin/constant_tables.h"
#include "plugin/page_tools.h"
#include "service_fixture.h"

namespace {

using tools_test::ServiceMachine;

// Runs each registered page tool against a simulated service machine and compares what it showed
// or printed with an expected transcript. A case's settings go into the host and its answers are
// queued before the tool is called, since the transcript is read as soon as the call returns. A
// second test checks the lookup itself over the whole feature range, at both ends outside it, and
// for the tools that have a getter of their own.
struct ToolCase {
    const char* what;
    int feature;
    std::vector<std::pair<std::string, std::string>> settings;  // section.key = value
    // Empty where the tool is expected to show no dialog, as with alignment type 2 or the network
    // configuration page.
    std::vector<std::string> answers;
    std::vector<std::string> transcript;
    // Handed to the ServiceMachine constructor; it stands last with a default so that rows not
    // needing it can leave it out.
    bool network = false;
};

const std::string kAlignDialog = "dialog &Print|&Align|&Cancel: 7511 7512 7513";
const std::string kColorDialog = "dialog Calibr&ate|&Cancel: 7519 7520";

const ToolCase kCases[] = {
    {"alignment: the printhead page", 4, {}, {"press 7422"}, {kAlignDialog}},
    {"alignment: type 1 is the cartridge wizard", 4, {{"AlignService.AlignType", "1"}}, {"press 2"},
     {"dialog &Align|&Cancel: 1053 1054 1055"}},
    {"alignment: any other type does nothing", 4, {{"AlignService.AlignType", "2"}}, {}, {}},
    {"cleaning of the printheads", 5, {{"CleanService.CleanVES4", "1"}}, {"press 2"},
     {"dialog Cle&an|&Cancel: 3652 3654 5527"}},
    {"cleaning of the cartridges", 5, {}, {"press 2"}, {"dialog Cle&an|&Cancel: 3653 3655"}},
    {"colour calibration: the printhead page", 6, {{"ColorCalService.ColorCalVES4", "1"}},
     {"press 7422"}, {kColorDialog}},
    {"colour calibration: 0 is the cartridge calibration", 6, {}, {"press 2"},
     {"dialog Calibr&ate|&Cancel: 3674 7520"}},  // 3675 reads as 7520
    {"linefeed calibration", 7, {}, {"press 7422"}, {"dialog &Print|Calibr&ate|&Cancel: 7523 7524 7525"}},
    {"configuration page", 8, {}, {"press 2"}, {"dialog &Print|&Cancel: 7604 7605"}},
    {"diagnostic page", 9, {}, {"press 2"}, {"dialog &Print|&Cancel: 7527"}},
    {"network configuration page", 17, {}, {}, {"printed network configuration page"}, true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ToolCase; without it a failure would dump the struct's bytes.
void PrintTo(const ToolCase& c, std::ostream* out) { *out << c.what; }

class RegisteredTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(RegisteredTools, OpenWhatTheirFeatureAndSettingsName) {
    const ToolCase& c = GetParam();
    ServiceMachine m(c.network);
    m.Route(2);
    m.host.set("PRINTHEADHEALTH", "NumOfPrintheads", "2");
    for (const auto& [name, value] : c.settings) {
        // Splits at the first dot: "AlignService.AlignType" gives section "AlignService" and key
        // "AlignType". A name without a dot would pass unnoticed, with the whole name as both
        // section and key.
        const auto dot = name.find('.');
        m.host.set(name.substr(0, dot), name.substr(dot + 1), value);
    }
    m.Answer(c.answers);
    PageTool tool = GetFeatureTool(c.feature);
    ASSERT_NE(tool, nullptr);
    tool(&m.host, g_FeatureTable[c.feature], nullptr);
    EXPECT_EQ(m.Transcript(), c.transcript);
    EXPECT_TRUE(m.failures.empty()) << ::testing::PrintToString(m.failures);
}

INSTANTIATE_TEST_SUITE_P(Table, RegisteredTools, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ToolCase>& test) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names, so two descriptions must not differ in
                             // punctuation alone. "alignment: the printhead page" becomes
                             // "alignment__the_printhead_page".
                             for (const char* p = test.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(PageTools, OnlyTheBuiltToolsAndTheWirelessTestPageAreRegistered) {
    const std::set<int> withTool = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17};
    // Compares in both directions, so a tool that loses its registration fails just as one that
    // gains it unexpectedly, for instance under id 0, 13 or 14.
    for (int id = 0; id < FEATURE_COUNT; ++id)
        EXPECT_EQ(GetFeatureTool(id) != nullptr, withTool.count(id) == 1) << g_FeatureTable[id].key;
    EXPECT_EQ(GetFeatureTool(-1), nullptr);
    EXPECT_EQ(GetFeatureTool(FEATURE_COUNT), nullptr);
    EXPECT_NE(GetUsageSurveyTool(), nullptr);

    ServiceMachine m;
    m.Route(2);
    m.Answer({"press 2"});
    ASSERT_NE(GetWirelessTestPageTool(), nullptr);
    GetWirelessTestPageTool()(&m.host, FeatureInfo{0, "NULL String", 0, 0}, nullptr);
    EXPECT_EQ(m.Transcript(), std::vector<std::string>{"dialog &Print Page|&Cancel: 5522 5523"});
}

}  // namespace
