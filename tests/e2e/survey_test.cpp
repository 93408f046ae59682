// The usage survey after a usage page, through the real host and library on the example machine,
// whose printer asks for the survey: the answer or the opt-out the person gives reaches the
// printer's survey answer.
#include <gtest/gtest.h>

#include "workbay_run.h"

namespace {

TEST(UsageSurvey, FollowsTheUsagePageAndWritesWhatThePersonChose) {
    const struct {
        const char* steps;
        const char* written;  // null: nothing
    } cases[] = {
        {"tick 1045; press 987; press 1", "set survey answer to \"1.0.2.0.2.0.0\""},
        {"tick 1037; untick 1037; tick 1042; press 987; press 1",
         "set survey answer to \"1.0.1.5.0.0.0\""},
        {"press 2; press 1058; press 1059", "set survey answer to \"1.1.0.0.0.0.0\""},
        {"press 2; press 1060", nullptr},
    };
    for (const auto& c : cases) {
        const WorkbayRun run =
            run_workbay_on_the_example("--press USAGETALLY --answer \"" + std::string(c.steps) + "\" --log");
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_NE(run.output.find("dialog \"UsageTally\""), std::string::npos) << run.output;
        const std::size_t log = run.output.find("printer log of Kestrel 5400 Series:");
        ASSERT_NE(log, std::string::npos) << run.output;
        if (c.written != nullptr) {
            EXPECT_NE(run.output.find(c.written, log), std::string::npos) << run.output;
        } else {
            EXPECT_EQ(run.output.find("set survey answer", log), std::string::npos) << run.output;
        }
        EXPECT_EQ(run.output.find("malformed"), std::string::npos) << run.output;
    }
}

}  // namespace
