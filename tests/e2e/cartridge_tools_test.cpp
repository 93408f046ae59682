// The cartridge alignment wizard and the colour calibration through the real host and library on
// the example machine's cartridge printer (black and tri-colour cartridges; with a tri-colour and
// a photo cartridge in their place, the six colours the calibration asks for), its printhead
// printer (through the management library: the wizard's own jobs go through the spooler all the
// same) and its VRY printer, which takes the wizard's requests as its own packets; checked in the
// dialogs the user saw, the boxes shown and the printer's log, which never holds a malformed line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "workbay_run.h"

namespace {

struct Printer {
    const char* name;
    const char* port;
    int portType;
    int reach;
};
const Printer kCartridgePrinter{"Kestrel 3300 Series", "USB002", 2, 1};
// The only one of the three with reach 2, the route through the management library.
const Printer kPrintheadPrinter{"Kestrel 5400 Series", "USB001", 2, 2};
const Printer kVryPrinter{"Kestrel 7700 Series", "IP_192.168.1.20", 3, 1};

// The example configuration of the cartridge printer, pointed at `printer`.
std::string Configuration(const Printer& printer) {
    // Only these four values are replaced; the rest is the example file as it stands, so a change
    // to that file reaches these tests too.
    return source_text_with("examples/workbay-cartridge.ini", {{"Printer", printer.name},
                                                               {"Port", printer.port},
                                                               {"PortType", std::to_string(printer.portType)},
                                                               {"Reach", std::to_string(printer.reach)}});
}

struct Seen {
    std::vector<std::string> dialogs;  // title, visible buttons and lists, and the step taken
    std::vector<std::string> boxes;    // the message boxes
    std::vector<std::string> printer;  // the printer's log, without its counter requests
};

// The example machine, its cartridge printer with a tri-colour and a photo cartridge.
std::string SixColourMachine() {
    // Copies the machine line by line. In the cartridge printer's section the old pen lines are
    // left out and the two new ones are written right after the "model = " line, so the section
    // needs such a line: without it the printer would end up with no pens. The other printers keep
    // theirs.
    std::istringstream in(source_text("examples/machine/machine.ini"));
    std::ostringstream out;
    bool cartridgePrinter = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind('[', 0) == 0) cartridgePrinter = line == "[Printer Kestrel 3300 Series]";
        if (cartridgePrinter && line.rfind("pen ", 0) == 0) continue;
        out << line << "\n";
        if (cartridgePrinter && line.rfind("model = ", 0) == 0)
            out << "pen 1 = supply type=2 level=70\npen 2 = supply type=3 level=55\n";
    }
    return out.str();
}

// Runs the given services in one go and condenses the output. `dialog` gathers the caption and
// buttons and `lists` counts the lists of the dialog being read, both until the next caption line;
// the line of a step turns them into an entry.
Seen RunTools(const Printer& printer, const std::string& steps, bool sixColours = false) {
    TestConfig config(Configuration(printer));
    // The option is given only for the six colours, and its trailing space parts it from the next
    // one.
    const std::string machine = sixColours ? "--machine " + config.add_machine(SixColourMachine()).string() + " " : "";
    const WorkbayRun run = run_workbay(machine + "--config " + config.path() + " --services " + steps + " --log");
    ExpectTheFlowRanWhole(run);
    ExpectNoMalformedInput(run);
    Seen seen;
    std::string dialog;
    int lists = 0;
    ForEachOutputLine(run, [&](const std::string& line, bool logEvent) {
        // Hidden controls are left out, so that the summary has what the user sees; a disabled
        // button is still listed.
        const bool hidden = line.find("(hidden)") != std::string::npos;
        if (logEvent) {
            // Requests for counters are dropped because the tests compare the rest of the log line
            // by line, in order.
            if (line.find("was asked for counter") == std::string::npos) seen.printer.push_back(line.substr(2));
        } else if (line.rfind("dialog ", 0) == 0) {
            // The caption keeps its quotes, which is why kWizard and kCalibration contain them.
            dialog = line.substr(7);
            lists = 0;
        } else if (line.rfind("message box ", 0) == 0) {
            seen.boxes.push_back(line.substr(12));
        } else if (line.find("] list ") != std::string::npos && !hidden) {
            ++lists;
        } else if (line.find("button \"") != std::string::npos && line.find("picture button") == std::string::npos &&
                   !hidden) {
            // Takes the text between the quotes, ampersand included: a button "&Align" adds "
            // &Align".
            const auto start = line.find("button \"") + 8;
            dialog += " " + line.substr(start, line.rfind('"') - start);
        } else if (line.rfind("  <- ", 0) == 0) {
            // The count is written only when there are lists, as in "&Done &Cancel lists 3 <- pick
            // 450 6"; the wizard's first page has none.
            seen.dialogs.push_back(dialog + (lists != 0 ? " lists " + std::to_string(lists) : "") + " <-" +
                                   line.substr(4));
        }
    });
    return seen;
}

const std::string kWizard = "\"Align the Print Cartridges\"";
const std::string kCalibration = "\"Calibrate Color.\"";
// Job names and sizes are compared as text, so a change in a job's length fails the tests.
const std::string kRecordJob = "took job \"Align Settings\" (RAW, 11 bytes)";
const std::string kRequestJob = "took job \"Test Page\" (RAW, 32 bytes)";

// The alignment wizard as the person goes through it: prints the page, picks `picks`, one in each
// of its lists, presses Done and leaves.
struct AlignmentWizard {
    // Each names a list and an entry counted from 0. The printer logs the entry plus one, so "pick
    // 450 6" comes out as row 1 = 7.
    std::vector<std::string> picks;

    std::string Answers() const {
        std::string answers = "press 8593";
        for (const std::string& pick : picks) answers += "; " + pick;
        return answers + "; press 1; press 2";
    }
    // Three entries more than there are picks: the first page, one for each pick, Done and the
    // closing page, matching the steps of Answers one for one. The count of lists is taken from
    // the picks, so a wizard that shows more lists than are picked does not match.
    std::vector<std::string> Dialogs() const {
        std::vector<std::string> dialogs = {kWizard + " &Align &Cancel <- press 8593"};
        const std::string rows = kWizard + " &Done &Cancel lists " + std::to_string(picks.size()) + " <- ";
        for (const std::string& pick : picks) dialogs.push_back(rows + pick);
        dialogs.push_back(rows + "press 1");
        dialogs.push_back(kWizard + " &Align &Done <- press 2");
        return dialogs;
    }
};

// The printer's log of the wizard's page, its eight rows of `pattern` and the validation page.
std::vector<std::string> EightRowLog(const int (&rows)[8], int pattern) {
    // Twenty-one lines: the request and its page, a job and a row line for each of the eight rows,
    // then the validation job, its request and its page. `rows` holds the values as logged, one
    // more than the picked entries.
    std::vector<std::string> log = {kRequestJob, "printed alignment page"};
    for (int row = 0; row < 8; ++row) {
        log.push_back(kRecordJob);
        log.push_back("alignment row " + std::to_string(row + 1) + " = " + std::to_string(rows[row]) + " (pattern " +
                      std::to_string(pattern) + ")");
    }
    for (const char* line : {"took job \"Validation Page\" (RAW, 9 bytes)", kRequestJob.c_str(), "printed validation page"})
        log.push_back(line);
    return log;
}

// The calibration gets no further than its first button: the box comes up, and the log still ends
// with the wizard's validation page, so no job was sent for it.
TEST(CartridgeTools, TheCartridgePrinterAlignsEightRowsButHasNotTheSixColoursOfTheCalibration) {
    const AlignmentWizard wizard{{"pick 450 6", "pick 451 16", "pick 452 0", "pick 453 3", "pick 454 1", "pick 455 1",
                            "pick 456 1", "pick 457 8"}};
    const Seen seen = RunTools(kCartridgePrinter, "--press ALIGN --answer \"" + wizard.Answers() +
                                                      "\" --press COLORCAL --answer \"press 8593\"");
    std::vector<std::string> dialogs = wizard.Dialogs();
    dialogs.push_back(kCalibration + " Calibr&ate &Cancel <- press 8593");
    EXPECT_EQ(seen.dialogs, dialogs);
    EXPECT_EQ(seen.boxes,
              std::vector<std::string>{"\"Calibrate Color.\": This feature requires 6 colors to perform the calibration"});
    EXPECT_EQ(seen.printer, EightRowLog({7, 17, 1, 4, 2, 2, 2, 9}, 2));
}

// With the other two pens the rows are logged with pattern 3 instead of 2, and the calibration
// prints its page instead of showing the box. Its second press of 8593 comes on the page with
// Done, after the two spins, and the values then go out in a job of 34 bytes, where a page's
// request has 32.
TEST(CartridgeTools, TriColourAndPhotoCartridgesAlignTheOtherEightRowsAndCalibrateTheColour) {
    const AlignmentWizard wizard{{"pick 450 6", "pick 451 2", "pick 452 0", "pick 453 3", "pick 454 1", "pick 455 1",
                            "pick 456 1", "pick 457 8"}};
    const Seen seen = RunTools(kCartridgePrinter,
                               "--press ALIGN --answer \"" + wizard.Answers() +
                                   "\" --press COLORCAL --answer \"press 8593; spin 3740 6; spin 3741 2; press 8593\"",
                               true);
    std::vector<std::string> dialogs = wizard.Dialogs();
    dialogs.push_back(kCalibration + " Calibr&ate &Cancel <- press 8593");
    for (const char* step : {"spin 3740 6", "spin 3741 2", "press 8593"})
        dialogs.push_back(kCalibration + " &Done &Cancel <- " + step);
    EXPECT_EQ(seen.dialogs, dialogs);
    EXPECT_TRUE(seen.boxes.empty());
    std::vector<std::string> log = EightRowLog({7, 3, 1, 4, 2, 2, 2, 9}, 3);
    for (const char* line : {kRequestJob.c_str(), "printed colour calibration page",
                             "took job \"Test Page\" (RAW, 34 bytes)", "set colour calibration to 85, 122"})
        log.push_back(line);
    EXPECT_EQ(seen.printer, log);
}

// The steps are written out because they go beyond AlignmentWizard: after Done the person presses
// 8593 once more, which brings back the first page, and leaves from there. That prints nothing, as
// the log still ends with the validation page. This printer has three rows, logged with pattern 1.
TEST(CartridgeTools, ThePrintheadPrinterTakesTheWizardsJobsThroughTheSpoolerOnTheLibrarysRoute) {
    const Seen seen = RunTools(kPrintheadPrinter,
                          "--press ALIGN --answer \"press 8593; pick 450 6; pick 451 2; pick 452 0; press 1; "
                          "press 8593; press 2\" --press COLORCAL --answer \"press 8593\"");
    EXPECT_EQ(seen.dialogs, (std::vector<std::string>{
                                kWizard + " &Align &Cancel <- press 8593",
                                kWizard + " &Done &Cancel lists 3 <- pick 450 6",
                                kWizard + " &Done &Cancel lists 3 <- pick 451 2",
                                kWizard + " &Done &Cancel lists 3 <- pick 452 0",
                                kWizard + " &Done &Cancel lists 3 <- press 1",
                                kWizard + " &Align &Done <- press 8593",
                                kWizard + " &Align &Cancel <- press 2",
                                kCalibration + " Calibr&ate &Cancel <- press 8593",
                            }));
    EXPECT_EQ(seen.boxes,
              std::vector<std::string>{"\"Calibrate Color.\": This feature requires 6 colors to perform the calibration"});
    EXPECT_EQ(seen.printer, (std::vector<std::string>{
                                kRequestJob, "printed alignment page", kRecordJob, "alignment row 1 = 7 (pattern 1)",
                                kRecordJob, "alignment row 2 = 3 (pattern 1)", kRecordJob,
                                "alignment row 3 = 1 (pattern 1)", "took job \"Validation Page\" (RAW, 9 bytes)",
                                kRequestJob, "printed validation page"}));
}

// The three picks arrive together in one line, 7 3 1, instead of as a job and a row line each.
TEST(CartridgeTools, TheVryPrinterTakesThePagesAndTheRowsAsItsOwnPackets) {
    const AlignmentWizard wizard{{"pick 450 6", "pick 451 2", "pick 452 0"}};
    const Seen seen = RunTools(kVryPrinter, "--press ALIGN --answer \"" + wizard.Answers() + "\"");
    EXPECT_EQ(seen.dialogs, wizard.Dialogs());
    // Job lines are kept out of this comparison; the loop at the end goes through the whole log to
    // see that none of them is an Align Settings job.
    std::vector<std::string> printed;
    for (const std::string& line : seen.printer)
        if (line.rfind("took job", 0) != 0) printed.push_back(line);
    EXPECT_EQ(printed, (std::vector<std::string>{"printed alignment page", "alignment data 70: 7 3 1",
                                                 "printed validation page"}));
    for (const std::string& line : seen.printer) EXPECT_EQ(line.find("Align Settings"), std::string::npos) << line;
}

}  // namespace
