// A user's print-quality flows through the real host and library against simulated printers on
// a USB and a network port, on both routes: the printhead cleaning through its three stages with
// their pauses and result pages, the configuration and diagnostic pages, and the printhead
// alignment page; each checked in the dialogs the user saw and in the printer's log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "workbay_run.h"

namespace {

const char* const kMachine =
    "[system]\nfamily = nt\nversion = 5.1\nbuild = 2600\ncode_page = 1252\n"
    "[Monitor USB Monitor]\ndriver = usbmon.dll\n"
    "[Monitor Standard TCP/IP Port]\ndriver = tcpmon.dll\n"
    "[Port USB001]\nmonitor = USB Monitor\ndescription = Virtual printer port for USB\n"
    "[Port IP_10.0.0.9]\nmonitor = Standard TCP/IP Port\ndescription = Standard TCP/IP Port\n"
    "host address = 10.0.0.9\n"
    "[Printer Inkjet USB]\nport = USB001\ndriver = Kestrel 5400 Series\nmodel = inkjet-pcl\n"
    "[Printer Inkjet Net]\nport = IP_10.0.0.9\ndriver = Kestrel 5400 Series\nmodel = inkjet-pcl\n"
    "[USB Interface 1]\nbase name = USB\nport number = 1\n";

// The services page with the print-quality features, for the printer on `port`, every section
// reached through the management library (`reach` 2) or the printer's own port (1).
std::string Configuration(bool network, int reach) {
    std::ostringstream text;
    text << "[Workbay]\nPrinter = " << (network ? "Inkjet Net" : "Inkjet USB")
         << "\nPort = " << (network ? "IP_10.0.0.9" : "USB001") << "\nPortType = " << (network ? 3 : 2)
         << "\nProductKey = SOFTWARE\\Torvane\\Workbay\nDeviceSection = Device\nReach = " << reach << "\n"
         << "[Device]\nUseRegistryCounters = 0\n"
         << "[KAVServicesPage]\nPageName = Services\nGroupboxes = 1\nNumOfGroupboxes = 1\n"
         << "[KAVServicesPage.Groupboxes.0]\nGroupBoxName = Print quality\n"
         << "SupportedFeatures = CLEAN|ALIGN|PQDIAG|CONFIG\n"
         << "[PRINTHEADHEALTH]\nNumOfPrintheads = 2\n[CleanService]\nCleanVES4 = 1\n";
    return text.str();
}

struct Flow {
    std::vector<std::string> dialogs;  // what the user saw: each dialog's buttons and step
    std::vector<std::string> host;     // the host's own lines: presses, waits, boxes
    std::vector<std::string> printer;  // what the printer did
};

// Runs the presses with the answers and splits what the host printed.
Flow RunFlow(bool network, int reach, const std::string& steps, const std::string& answers) {
    TestConfig config(Configuration(network, reach));
    const std::filesystem::path machine = config.folder() / "machine";
    std::filesystem::create_directories(machine);
    std::ofstream(machine / "machine.ini") << kMachine;
    const WorkbayRun run = run_workbay("--machine " + machine.string() + " --config " + config.path() +
                                       " --services " + steps + " --answer \"" + answers + "\" --log");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    Flow flow;
    std::istringstream in(run.output);
    bool inLog = false;
    std::string dialog;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("printer log of", 0) == 0) {
            inLog = true;
        } else if (inLog) {
            const std::string event = line.substr(2);
            for (const char* kept : {"cleaned level", "printed", "refused"})
                if (event.rfind(kept, 0) == 0) flow.printer.push_back(event.rfind("printed a page", 0) == 0 ? "printed a page" : event);
        } else if (line.rfind("dialog ", 0) == 0) {
            dialog = line;
        } else if (line.rfind("  [", 0) == 0 && line.find("] button \"") != std::string::npos &&
                   line.find("(hidden)") == std::string::npos) {
            const auto start = line.find("button \"") + 8;
            dialog += " " + line.substr(start, line.rfind('"') - start);
        } else if (line.rfind("  <- ", 0) == 0) {
            flow.dialogs.push_back(dialog + " <-" + line.substr(4));
        } else if (line.rfind("  ", 0) != 0) {
            flow.host.push_back(line);
        }
    }
    return flow;
}

const std::string kCleanTitle = "dialog \"Clean the Print Cartridge(s).\"";

class PrintQuality : public ::testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(PrintQuality, CleanThePrintheadsThroughAllThreeStages) {
    const auto [network, reach] = GetParam();
    const Flow flow = RunFlow(network, reach, "--press CLEAN", "press 8593; press 8593; press 8593; press 2");
    EXPECT_EQ(flow.dialogs, (std::vector<std::string>{
                                kCleanTitle + " Cle&an &Cancel <- press 8593",
                                kCleanTitle + " &Intermediate Clean &Done <- press 8593",
                                kCleanTitle + " &Advanced Clean &Done <- press 8593",
                                kCleanTitle + " &Clean Again &Done <- press 2",
                            }));
    EXPECT_EQ(flow.host, (std::vector<std::string>{"press CLEAN  &Clean the Printheads", "wait cursor for 30000 ms",
                                                   "wait cursor for 30000 ms", "wait cursor for 30000 ms"}));
    EXPECT_EQ(flow.printer, (std::vector<std::string>{"cleaned level 3", "printed a page", "cleaned level 1",
                                                      "printed a page", "cleaned level 2", "printed a page"}));
}

TEST_P(PrintQuality, PrintTheConfigurationAndDiagnosticPages) {
    const auto [network, reach] = GetParam();
    const Flow flow = RunFlow(network, reach, "--press CONFIG --press PQDIAG", "press 8593; press 8593");
    EXPECT_EQ(flow.dialogs, (std::vector<std::string>{
                                "dialog \"Print a Self Test Diagnostic Page\" &Print &Cancel <- press 8593",
                                "dialog \"Print a PQ (Print Quality) Diagnostic Page\" &Print &Cancel <- press 8593",
                            }));
    EXPECT_EQ(flow.printer,
              (std::vector<std::string>{"printed configuration page", "printed print-quality diagnostic page"}));
}

TEST_P(PrintQuality, AlignThePrintheadsOnTheirPage) {
    const auto [network, reach] = GetParam();
    const Flow flow = RunFlow(network, reach, "--press ALIGN --press ALIGN", "press 7421; press 7420");
    EXPECT_EQ(flow.dialogs, (std::vector<std::string>{
                                "dialog \"Align the Printheads\" &Print &Align &Cancel <- press 7421",
                                "dialog \"Align the Printheads\" &Print &Align &Cancel <- press 7420",
                            }));
    EXPECT_EQ(flow.printer,
              (std::vector<std::string>{"printed alignment page", "printed print-quality diagnostic page"}));
}

INSTANTIATE_TEST_SUITE_P(PortsAndRoutes, PrintQuality,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(2, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& test) {
                             return std::string(std::get<0>(test.param) ? "Network" : "Usb") +
                                    (std::get<1>(test.param) == 2 ? "ThroughTheLibrary" : "ThroughThePort");
                         });

TEST(Tour, CleansPrintsAConfigurationPageAndShowsTheLog) {
    const WorkbayRun run = run_workbay("--config " + (source_folder() / "examples/workbay.ini").string() + " --tour");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    for (const char* expected : {"press CLEAN", "wait cursor for 30000 ms", "press CONFIG", "cleaned level 2",
                                 "printed configuration page"})
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
}

}  // namespace
