// Every print-quality tool and the tour as a user runs them through the real host and library, as
// one table run on a PCL printer and on a printer that speaks VRY, each on a USB and a network
// port, on both routes: the dialogs the user saw, the waits and messages, and what the printer
// did. A VRY printer gets its VRY operations and its result pages through its driver; a request
// it has no VRY form for (off the management route) shows the two-way failure message and sends
// nothing. Whatever the printer, it never finds malformed input in what it was sent.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "workbay_run.h"

namespace {

// The example machine's two printers, each on a USB and on a network port.
const char* const kMachine =
    "[system]\nfamily = nt\nversion = 5.1\nbuild = 2600\ncode_page = 1252\n"
    "[Monitor USB Monitor]\ndriver = usbmon.dll\n"
    "[Monitor Standard TCP/IP Port]\ndriver = tcpmon.dll\n"
    "[Port USB001]\nmonitor = USB Monitor\ndescription = Virtual printer port for USB\n"
    "[Port USB002]\nmonitor = USB Monitor\ndescription = Virtual printer port for USB\n"
    "[Port IP_10.0.0.9]\nmonitor = Standard TCP/IP Port\nhost address = 10.0.0.9\n"
    "[Port IP_192.168.1.20]\nmonitor = Standard TCP/IP Port\nhost address = 192.168.1.20\n"
    "[Printer Kestrel 5400 Series]\nport = USB001\ndriver = Kestrel 5400 Series\nmodel = inkjet-pcl\n"
    "[Printer Kestrel 5400 Series Net]\nport = IP_10.0.0.9\ndriver = Kestrel 5400 Series\nmodel = inkjet-pcl\n"
    "[Printer Kestrel 7700 Series USB]\nport = USB002\ndriver = Kestrel 7700 Series\nmodel = inkjet-vry\n"
    "[Printer Kestrel 7700 Series]\nport = IP_192.168.1.20\ndriver = Kestrel 7700 Series\nmodel = inkjet-vry\n"
    "[USB Interface 1]\nbase name = USB\nport number = 1\n"
    "[USB Interface 2]\nbase name = USB\nport number = 2\n";

// One combination of the test parameters. The test fills it by position, so the order of the
// fields matters.
struct Printer {
    bool vry;
    bool network;
    int reach;  // 2: through the management library; 1: through the printer's own port
};

std::string Configuration(const Printer& p, const std::string& settings) {
    const char* queue = p.vry ? (p.network ? "Kestrel 7700 Series" : "Kestrel 7700 Series USB")
                              : (p.network ? "Kestrel 5400 Series Net" : "Kestrel 5400 Series");
    const char* port = p.vry ? (p.network ? "IP_192.168.1.20" : "USB002") : (p.network ? "IP_10.0.0.9" : "USB001");
    std::ostringstream text;
    // The tool's own settings go last, after the sections every run shares, so they can open
    // further sections such as [CleanService] without cutting into one of these.
    text << WorkbaySection(queue, port, p.network ? 3 : 2, p.reach)
         << "[Device]\nUseRegistryCounters = 0\n"
         << "[KAVServicesPage]\nPageName = Services\nGroupboxes = 1\nNumOfGroupboxes = 1\n"
         << "[KAVServicesPage.Groupboxes.0]\nGroupBoxName = Print quality\n"
         << "SupportedFeatures = CLEAN|ALIGN|PQDIAG|CONFIG|NETWORKCONFIG|COLORCAL|LINEFEEDCAL\n"
         << "[PRINTHEADHEALTH]\nNumOfPrintheads = 2\n[ColorCalService]\nColorCalVES4 = 1\n" << settings;
    return text.str();
}

// What the host says besides the dialogs, and what the printer did.
struct Outcome {
    std::vector<std::string> host;     // waits and message boxes (their text)
    std::vector<std::string> printer;  // its requests and pages
    // Comparison is element by element, so order and repeats count: three equal waits differ from
    // two.
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "host " << ::testing::PrintToString(o.host) << ", printer " << ::testing::PrintToString(o.printer);
}

// What RunFlow gathers from one run, in the order the output has it.
struct Flow {
    std::vector<std::string> dialogs;  // each dialog's title, buttons and the step that answered it
    Outcome outcome;
};

// What the printer did, in a reader's words: a page of PCL, a picture through the driver.
bool KeepPrinterEvent(const std::string& event, std::string& kept) {
    // Events with none of these prefixes are dropped, and kept is then left untouched. A plain
    // page or a quoted name after "printed" is shortened, which removes details that vary between
    // runs of the table; a named page such as "printed alignment page" is kept whole.
    for (const char* prefix : {"cleaned level", "printed", "refused", "calibrated", "ran service"}) {
        if (event.rfind(prefix, 0) != 0) continue;
        kept = event.rfind("printed a page", 0) == 0 ? "printed a page"
               : event.rfind("printed \"", 0) == 0  ? "printed a picture"
                                                    : event;
        return true;
    }
    return false;
}

// Sets up the configuration and the machine, runs the steps, then folds the output lines into a
// Flow. The line being built for a dialog lives in a local string that the callback carries from
// one output line to the next.
Flow RunFlow(const Printer& p, const std::string& settings, const std::string& steps) {
    TestConfig config(Configuration(p, settings));
    const WorkbayRun run = run_workbay_on(config.add_machine(kMachine), config.path(), steps);
    ExpectTheFlowRanWhole(run);
    ExpectNoMalformedInput(run);
    Flow flow;
    std::string dialog;
    ForEachOutputLine(run, [&](const std::string& line, bool logEvent) {
        std::string kept;
        if (logEvent) {
            // The first two characters of a log line are skipped because KeepPrinterEvent matches
            // its prefixes at the very start of the text.
            if (KeepPrinterEvent(line.substr(2), kept)) flow.outcome.printer.push_back(kept);
        } else if (line.rfind("dialog ", 0) == 0) {
            // A new dialog line replaces whatever was gathered before, so a dialog enters the flow
            // only once an answer to it is seen.
            dialog = line;
        } else if (line.rfind("  [", 0) == 0 && line.find("] button \"") != std::string::npos &&
                   line.find("(hidden)") == std::string::npos) {
            // The 8 is the length of the text up to and including the opening quote, and the last
            // quote on the line ends the caption. A line ending in button "&Done" therefore adds
            // &Done. Hidden buttons are passed over, as the user would not see them.
            const auto start = line.find("button \"") + 8;
            dialog += " " + line.substr(start, line.rfind('"') - start);
        } else if (line.rfind("  <- ", 0) == 0) {
            // Cutting four characters leaves the space before the step: "  <- press 2" adds " <-
            // press 2" to the title and buttons. The gathered text is not cleared here, so a
            // second answer to the same dialog would record it again with its buttons.
            flow.dialogs.push_back(dialog + " <-" + line.substr(4));
        } else if (line.rfind("message box ", 0) == 0) {
            // The box's title is cut off and only the text after the closing quote, colon and
            // space is kept, so expectations need not name the feature.
            flow.outcome.host.push_back("message: " + line.substr(line.find("\": ") + 3));
        } else if (line.rfind("wait cursor", 0) == 0) {
            flow.outcome.host.push_back(line);
        }
    });
    return flow;
}

// Builds the host's arguments for pressing one feature on the services page. Empty answers leave
// out --answer altogether, as for NETWORKCONFIG, which opens no dialog.
std::string Press(const std::string& feature, const std::string& answers) {
    return "--services --press " + feature + (answers.empty() ? "" : " --answer \"" + answers + "\"") + " --log";
}

// These strings are built at start-up in the order they are written. kThreeStages and kTools are
// made from them, so they have to stay above both.
const std::string kCleanTitle = "dialog \"Clean the Print Cartridge(s).\"";
const std::string kAlignPage = "dialog \"Align the Printheads\" &Print &Align &Cancel";
const std::string kWait = "wait cursor for 30000 ms";
const std::string kNoLink = "message: The computer is unable to establish two-way communication with the device.";
const std::string kPage = "printed a page";
const std::string kPicture = "printed a picture";
// The whole outcome of a refused request: one message on the host and nothing at the printer.
const Outcome kTold{{kNoLink}, {}};

// One row of the table. The rows are filled by position, so a new field has to be added to each of
// them in the same place. PCL needs one outcome because the route must make no difference there;
// VRY has one for each route.
struct Tool {
    const char* what;
    std::string steps;
    std::string settings;               // further lines of the configuration
    std::vector<std::string> dialogs;   // alike on every printer
    Outcome pcl;                        // on either route
    Outcome vryThroughLibrary;
    Outcome vryThroughPort;
};

// Three cleanings are started with 8593, and the fourth dialog, which offers to clean again, is
// left with 2. The expected texts hold the visible buttons in the order the host prints them.
const std::vector<std::string> kThreeStages = {
    kCleanTitle + " Cle&an &Cancel <- press 8593", kCleanTitle + " &Intermediate Clean &Done <- press 8593",
    kCleanTitle + " &Advanced Clean &Done <- press 8593", kCleanTitle + " &Clean Again &Done <- press 2"};

// Takes its list by value, so kThreeStages itself stays as it is.
std::vector<std::string> Then(std::vector<std::string> first, const std::string& next) {
    first.push_back(next);
    return first;
}

// In each outcome the first list is what the host said and the second what the printer did. In the
// tour, three presses of 8593 give three waits and three cleanings, at levels 3, 1 and 2, each
// followed by a page; 2 closes the fourth dialog, and 8593 in the fifth prints the configuration
// page. On VRY those three pages arrive as pictures.
const Tool kTools[] = {
    {"the tour: the printhead cleaning through three stages, then the self-test page", "--tour",
     "[CleanService]\nCleanVES4 = 1\n",
     Then(kThreeStages, "dialog \"Print a Self Test Diagnostic Page\" &Print &Cancel <- press 8593"),
     {{kWait, kWait, kWait}, {"cleaned level 3", kPage, "cleaned level 1", kPage, "cleaned level 2", kPage,
                              "printed configuration page"}},
     {{kWait, kWait, kWait}, {"cleaned level 3", kPicture, "cleaned level 1", kPicture, "cleaned level 2", kPicture,
                              "printed configuration page"}},
     {{kWait, kWait, kWait}, {"cleaned level 3", kPicture, "cleaned level 1", kPicture, "cleaned level 2", kPicture,
                              "printed configuration page"}}},
    {"the printhead cleaning, Done after the first stage", Press("CLEAN", "press 8593; press 2"),
     "[CleanService]\nCleanVES4 = 1\n",
     {kCleanTitle + " Cle&an &Cancel <- press 8593", kCleanTitle + " &Intermediate Clean &Done <- press 2"},
     {{kWait}, {"cleaned level 3", kPage}},
     {{kWait}, {"cleaned level 3", kPicture}},
     {{kWait}, {"cleaned level 3", kPicture}}},
    {"the cartridge cleaning", Press("CLEAN", "press 8593; press 2"), "",
     {kCleanTitle + " Cle&an &Cancel <- press 8593", kCleanTitle + " &Intermediate Clean &Done <- press 2"},
     {{kWait}, {"cleaned level 3", kPage}},
     {{kWait}, {"cleaned level 3", kPicture}},
     {{kWait}, {"cleaned level 3", kPicture}}},
    {"the diagnostic page", Press("PQDIAG", "press 8593"), "",
     {"dialog \"Print a PQ (Print Quality) Diagnostic Page\" &Print &Cancel <- press 8593"},
     {{}, {"printed print-quality diagnostic page"}},
     {{}, {"printed print-quality diagnostic page"}},
     kTold},
    {"the network configuration page", Press("NETWORKCONFIG", ""), "", {},
     {{}, {"printed network configuration page"}},
     {{}, {"printed network configuration page"}},
     kTold},
    {"the alignment page: Align", Press("ALIGN", "press 7421"), "", {kAlignPage + " <- press 7421"},
     {{}, {"printed alignment page"}},
     {{}, {"printed alignment page"}},
     {{}, {"printed alignment page"}}},
    {"the alignment page: Print", Press("ALIGN", "press 7420"), "", {kAlignPage + " <- press 7420"},
     {{}, {"printed print-quality diagnostic page"}},
     {{}, {"printed print-quality diagnostic page"}},
     kTold},
    {"the colour calibration page", Press("COLORCAL", "press 7421"), "",
     {"dialog \"Calibrate Color\" Calibr&ate &Cancel <- press 7421"},
     {{}, {"printed colour calibration page"}},
     {{}, {"printed colour calibration page"}},
     kTold},
    {"the linefeed calibration", Press("LINEFEEDCAL", "press 7421"), "",
     {"dialog \"Calibrate Linefeed\" &Print Calibr&ate &Cancel <- press 7421"},
     {{}, {"calibrated the linefeed"}},
     {{}, {"calibrated the linefeed"}},
     kTold},
    {"the wireless test page", "--command wirelessnetworktestpage --answer \"press 8593\" --log", "",
     {"dialog \"Print a Wireless Test Page.\" &Print Page &Cancel <- press 8593"},
     {{}, {"printed wireless test page"}},
     {{}, {"printed wireless test page"}},
     kTold},
};

// The tuple holds the index into kTools, then VRY, network and reach. The unpacking in the test,
// the generators and the naming function all rely on this order.
class PrintQualityTools : public ::testing::TestWithParam<std::tuple<int, bool, bool, int>> {};

TEST_P(PrintQualityTools, DialogsMessagesAndWhatThePrinterDid) {
    const auto [tool, vry, network, reach] = GetParam();
    const Tool& t = kTools[tool];
    const Printer printer{vry, network, reach};
    const Flow flow = RunFlow(printer, t.settings, t.steps);
    EXPECT_EQ(flow.dialogs, t.dialogs) << t.what;
    // Reach is looked at only for VRY: a PCL printer is held to the same outcome for 2 and for 1,
    // while VRY with reach 1 takes vryThroughPort.
    const Outcome& expected = !vry ? t.pcl : reach == 2 ? t.vryThroughLibrary : t.vryThroughPort;
    EXPECT_EQ(flow.outcome, expected) << t.what;
}

// Ten tools, two languages, two kinds of port and two routes make 80 tests. The range follows the
// size of kTools, so a new row is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(
    EveryPrinterPortAndRoute, PrintQualityTools,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kTools))), ::testing::Bool(),
                       ::testing::Bool(), ::testing::Values(2, 1)),
    [](const ::testing::TestParamInfo<std::tuple<int, bool, bool, int>>& test) {
        std::string name;
        // Only the letters and digits ahead of the first comma go into the name, since test names
        // may not hold spaces or punctuation. "the alignment page: Align" becomes
        // thealignmentpageAlign. That part has to differ between rows, or two tests would get the
        // same name.
        for (const char* p = kTools[std::get<0>(test.param)].what; *p != '\0' && *p != ','; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name + (std::get<1>(test.param) ? "_Vry" : "_Pcl") + (std::get<2>(test.param) ? "Network" : "Usb") +
               (std::get<3>(test.param) == 2 ? "ThroughTheLibrary" : "ThroughThePort");
    });

}  // namespace
