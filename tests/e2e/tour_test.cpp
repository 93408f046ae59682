// The README's tour on the bundled example machine and configuration, for each of the example's
// printhead printers: the PCL printer on USB and the printer that speaks VRY on the network.
#include <gtest/gtest.h>

#include "workbay_run.h"

namespace {

struct ExamplePrinter {
    const char* queue;
    const char* port;
    int portType;
    const char* resultPage;  // how the printer logs the cleaning's result page
};

// The example configuration with its [Workbay] printer lines naming `printer`.
std::string ExampleConfigurationFor(const ExamplePrinter& printer) {
    return source_text_with("examples/workbay.ini", {{"Printer", printer.queue},
                                                     {"Port", printer.port},
                                                     {"PortType", std::to_string(printer.portType)}});
}

class Tour : public ::testing::TestWithParam<ExamplePrinter> {};

TEST_P(Tour, CleansThroughThreeStagesAndPrintsTheConfigurationPage) {
    TestConfig config(ExampleConfigurationFor(GetParam()));
    const WorkbayRun run = run_workbay("--config " + config.path() + " --tour");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ExpectNoMalformedInput(run);
    const std::string page = GetParam().resultPage;
    const std::vector<std::string> in_order = {
        "workbay tour\n  machine        " + (source_folder() / "examples/machine").string() + "\n",
        std::string("  printer        ") + GetParam().queue + " on " + GetParam().port + " (",
        "page \"Services\"", "press CLEAN", "<- press 8593", "&Intermediate Clean", "&Advanced Clean",
        "&Clean Again", "<- press 2", "press CONFIG", "printer log of", "cleaned level 3", page,
        "cleaned level 1", page, "cleaned level 2", page, "printed configuration page",
        "\nworkbay: exit 0: 4 steps ran, the plug-in told of no failure\n"};
    std::size_t at = 0;
    for (const std::string& text : in_order) {
        const std::size_t found = run.output.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << run.output;
        at = found + 1;
    }
    EXPECT_EQ(run.output.find("message box"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    ExampleMachine, Tour,
    ::testing::Values(ExamplePrinter{"Kestrel 5400 Series", "USB001", 2, "printed a page"},
                      ExamplePrinter{"Kestrel 7700 Series", "IP_192.168.1.20", 3, "printed \"\" (1 page)"}),
    [](const ::testing::TestParamInfo<ExamplePrinter>& test) {
        return test.param.portType == 3 ? std::string("VryPrinterOnTheNetwork") : std::string("PclPrinterOnUsb");
    });

}  // namespace
