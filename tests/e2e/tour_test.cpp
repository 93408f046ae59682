// The README's tour on the bundled example machine and configuration.
#include <gtest/gtest.h>

#include "workbay_run.h"

namespace {

TEST(Tour, CleansThroughThreeStagesAndPrintsTheConfigurationPage) {
    const WorkbayRun run = run_workbay(
        "--config " + (source_folder() / "examples/workbay.ini").string() + " --tour");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::vector<std::string> in_order = {
        "workbay tour\n  machine        " + (source_folder() / "examples/machine").string() + "\n",
        "  printer        Kestrel 5400 Series on USB001 (2 USB)\n  route          1 own port\n",
        "page \"Services\"", "press CLEAN", "<- press 8593", "&Intermediate Clean",
        "&Advanced Clean", "&Clean Again", "<- press 2", "press CONFIG", "printer log of",
        "cleaned level 3", "cleaned level 1", "cleaned level 2", "printed configuration page",
        "\nworkbay: exit 0: 4 steps ran, the plug-in told of no failure\n"};
    std::size_t at = 0;
    for (const std::string& text : in_order) {
        const std::size_t found = run.output.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << run.output;
        at = found;
    }
}

}  // namespace
