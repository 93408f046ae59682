// Every feature of the page and every host command through workbay, for a printer on each kind
// of port (LPT, USB, network, both Bluetooth stacks, IEEE 1394), reached on both routes, for the
// PCL and the VRY printer: what the person saw, what the printer logged and the exit code of each
// run, against the table in golden/feature_table.txt. The person takes the way forward in each
// dialog (the action, then OK) and OK in each box. No row ends without the person being told what
// happened, except the features whose action is only the printer's check once it passes.
//
// PT_UPDATE_GOLDEN=1 writes the table afresh from a run of the whole program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "asking_run.h"
#include "case_name.h"

namespace {

const char* const kFeatures[] = {
    "USAGETALLY",       "ASSISTLINE",    "HARDWAREINFO", "PRINTHEADHEALTH",  "ALIGN",
    "CLEAN",            "COLORCAL",      "LINEFEEDCAL",  "CONFIG",           "PQDIAG",
    "PAPERHANDLING",    "CONTROLPANELLANG", "POWERSTATUS", "WIRELESSSTRENGTH", "TRAVELINGINFO",
    "DPOF",             "POWERSETTINGS", "NETWORKCONFIG", "CONTROLPANELGUIDE", "NETWORKDIAGNOSTIC",
    "WIRELESSTESTPAGE"};
// The information plug-in's host commands, and a text of the services plug-in's section.
const char* const kCommands[] = {"UsageTally", "TorvaneAssistline", "OVERWRITEINI",
                                 "wirelessnetworktestpage", "wirelessnotsupported", "About"};
// Features whose action is only the printer's check, or that open something outside the system
// (help, guide, the add-device tool) after it: a check that passes may show nothing more than
// workbay's closing line. The network configuration page has no dialog: the page the printer
// prints is what the person sees.
const char* const kCheckOnly[] = {"WIRELESSSTRENGTH", "WIRELESSTESTPAGE", "TRAVELINGINFO",
                                  "CONTROLPANELGUIDE", "NETWORKDIAGNOSTIC", "NETWORKCONFIG"};

struct Port {
    const char* kind;
    int type;               // the host's port type code
    const char* sections;   // the machine's monitor, port and device sections for port "P1"
    const char* name;
};
const Port kPorts[] = {
    {"LPT", 1, "[Monitor Local Port]\ndriver = localspl.dll\n[Port LPT1:]\nmonitor = Local Port\n", "LPT1:"},
    {"USB", 2,
     "[Monitor USB Monitor]\ndriver = usbmon.dll\n[Port USB001]\nmonitor = USB Monitor\n"
     "[USB Interface 1]\nbase name = USB\nport number = 1\n",
     "USB001"},
    {"network", 3,
     "[Monitor Standard TCP/IP Port]\ndriver = tcpmon.dll\n[Port IP_10.0.0.9]\n"
     "monitor = Standard TCP/IP Port\nhost address = 10.0.0.9\n",
     "IP_10.0.0.9"},
    {"Bluetooth", 4,
     "[Monitor Bluetooth Monitor]\ndriver = bthprint.dll\n[Port BTH001]\nmonitor = Bluetooth Monitor\n"
     "[USB Interface 1]\nbase name = BTH\nport number = 1\n",
     "BTH001"},
    {"Bluetooth-WIDCOMM", 5,
     "[Monitor WIDCOMM Monitor]\ndriver = btwmon.dll\n[Port BTW1:]\nmonitor = WIDCOMM Monitor\n", "BTW1:"},
    {"1394", 6,
     "[Monitor 1394 Monitor]\ndriver = 1394mon.dll\n[Port 1394_001]\nmonitor = 1394 Monitor\n"
     "[USB Interface 1]\nbase name = 1394_\nport number = 1\n",
     "1394_001"},
};

struct Printer {
    const char* language;
    const char* driver;
    const char* model;
};
const Printer kPrinters[] = {{"PCL", "Kestrel 5400 Series", "inkjet-pcl"},
                             {"VRY", "Kestrel 7700 Series", "inkjet-vry"}};

struct Row {
    std::string action;  // a feature keyword or a host command
    bool command = false;
    const Port* port = nullptr;
    int reach = 1;  // 2: through the management library
    const Printer* printer = nullptr;

    std::string name() const {
        return action + " " + port->kind + " reach " + std::to_string(reach) + " " + printer->language;
    }
};

std::vector<Row> AllRows() {
    std::vector<Row> rows;
    const auto add = [&](const std::string& action, bool command) {
        for (const Port& port : kPorts)
            for (int reach : {1, 2})
                for (const Printer& printer : kPrinters) rows.push_back({action, command, &port, reach, &printer});
    };
    for (const char* feature : kFeatures) add(feature, false);
    for (const char* command : kCommands) add(command, true);
    return rows;
}

// The example machine's Windows, registry and components, with the row's port and printer in
// place of the example's.
std::string Machine(const Row& row) {
    std::istringstream example(source_text("examples/machine/machine.ini"));
    std::string text;
    bool keep = true;
    for (std::string line; std::getline(example, line);) {
        if (line.starts_with("[")) {
            keep = !(line.starts_with("[Monitor ") || line.starts_with("[Port ") ||
                     line.starts_with("[Printer ") || line.starts_with("[USB Interface "));
        }
        if (keep) text += line + "\n";
    }
    return text + row.port->sections + "[Printer P1]\nport = " + row.port->name + "\ndriver = " +
           row.printer->driver + "\nmodel = " + row.printer->model + "\n";
}

// The example configuration, its page holding only the row's feature, the printer on the row's
// port and every section reached on the row's route. The first of a repeated section counts.
std::string Configuration(const Row& row) {
    std::ostringstream text;
    text << WorkbaySection("P1", row.port->name, row.port->type, row.reach) << "[Reach]\n";
    for (const char* page : {"InformationPage", "KAVServicesPage"})
        text << "[" << page << "]\nPageName = Features\nGroupboxes = 1\nNumOfGroupboxes = 1\n[" << page
             << ".Groupboxes.0]\nGroupBoxName = Features\nSupportedFeatures = "
             << (row.command ? "CONFIG" : row.action) << "\n";
    return text.str() + source_text("examples/workbay.ini");
}

// The person takes the way forward: the action or OK of a dialog, OK or Yes in a box. A dialog
// seen again and again (a flow that comes back to it) is left: Escape, Cancel, then the other ways
// in turn.
class ForwardPerson {
public:
    std::string step(const Question& question) {
        std::vector<std::string> forward;
        std::vector<std::string> leave;
        if (question.box) {
            for (const char* name : {"ok", "yes"})
                for (const std::string& offered : question.box_buttons)
                    if (offered == name) forward.push_back("answer " + offered);
            for (const std::string& offered : question.box_buttons) leave.push_back("answer " + offered);
        } else {
            for (int preferred : {8593, 7421, 987, 1059, 1, 7420})
                for (int id : question.buttons)
                    if (id == preferred) forward.push_back("press " + std::to_string(id));
            leave = {"escape"};
            for (int id : question.buttons)
                if (id == 2) leave.push_back("press 2");
            leave.push_back("enter");
            for (int id : question.buttons) leave.push_back("press " + std::to_string(id));
        }
        if (forward.empty()) forward = leave;
        const int seen = seen_[question.caption]++;
        const std::string chosen = seen < kForwardVisits ? forward.front()
                                                         : leave[(seen - kForwardVisits) % leave.size()];
        steps_.push_back(chosen);
        return chosen;
    }
    const std::vector<std::string>& steps() const { return steps_; }

private:
    // The printhead cleaning's three stages are the longest way forward through one dialog.
    static constexpr int kForwardVisits = 3;
    std::map<std::string, int> seen_;
    std::vector<std::string> steps_;
};

constexpr std::string_view kPrompt = "your step> ";

// What workbay prints of what the person saw: dialogs, boxes, what the shell opened, a press that
// did nothing, and its own closing line.
bool IsShown(const std::string& line) {
    for (const char* start : {"dialog \"", "message box \"", "page ", "help file ", "program ",
                              "the shell could not open ", "workbay: "})
        if (line.starts_with(start)) return true;
    return line.starts_with("press ") && line.find(": nothing happened") != std::string::npos;
}

struct Outcome {
    int exit_code = -1;
    std::vector<std::string> saw;      // dialogs and boxes, as the person saw them
    std::vector<std::string> steps;    // the person's steps, in order
    std::vector<std::string> printer;  // the printer's log

    std::string text() const {
        std::string out = "exit " + std::to_string(exit_code) + "\n";
        const auto join = [&](const char* label, const std::vector<std::string>& items) {
            out += label;
            for (std::size_t i = 0; i < items.size(); ++i) out += (i ? " | " : " ") + items[i];
            out += "\n";
        };
        join("saw:", saw);
        join("steps:", steps);
        join("printer:", printer);
        return out;
    }
};

Outcome RunRow(const Row& row) {
    TestConfig config(Configuration(row));
    std::filesystem::create_directory_symlink(source_folder() / "examples/pictures", config.folder() / "pictures");
    const std::filesystem::path machine = config.add_machine(Machine(row));
    const std::filesystem::path tmp = config.folder() / "tmp";
    std::filesystem::create_directories(tmp);
    std::vector<std::string> arguments{"--machine", machine.string(), "--config", config.path(),
                                       "--virtual-clock", "--ask"};
    if (row.action == "About") arguments.push_back("--services");
    arguments.insert(arguments.end(), {row.command ? "--command" : "--press", row.action, "--log"});
    ForwardPerson person;
    const AskingRun run = RunWorkbayAsking(arguments, tmp.string(), std::chrono::seconds(30),
                                           [&](const Question& q) { return person.step(q); });
    Outcome outcome;
    outcome.exit_code = run.exited ? run.exit_code : -1;
    outcome.steps = person.steps();
    std::istringstream lines(run.output);
    bool log = false;
    for (std::string line; std::getline(lines, line);) {
        // A line may follow the prompt of a question that was answered.
        while (line.starts_with(kPrompt)) line.erase(0, kPrompt.size());
        if (line.starts_with("printer log of")) {
            log = true;
        } else if (log && line.starts_with("  ")) {
            outcome.printer.push_back(line.substr(2));
        } else if (IsShown(line)) {
            // The run's own folder is another one each time.
            for (auto at = line.find(config.folder().string()); at != std::string::npos;
                 at = line.find(config.folder().string()))
                line.replace(at, config.folder().string().size(), "<run>");
            outcome.saw.push_back(line.substr(0, 110));
        }
    }
    return outcome;
}

std::filesystem::path GoldenFile() { return source_folder() / "tests/e2e/golden/feature_table.txt"; }

// The table's rows by name: their outcome text.
std::map<std::string, std::string> ReadGolden() {
    std::map<std::string, std::string> rows;
    std::ifstream in(GoldenFile());
    std::string name;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("== "))
            name = line.substr(3);
        else if (!name.empty())
            rows[name] += line + "\n";
    }
    return rows;
}

bool Updating() {
    const char* update = std::getenv("PT_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

class FeatureTable : public testing::TestWithParam<Row> {
public:
    static void TearDownTestSuite() {
        if (!Updating()) return;
        std::ofstream out(GoldenFile());
        for (const Row& row : AllRows())
            if (auto it = written().find(row.name()); it != written().end())
                out << "== " << row.name() << "\n" << it->second;
    }

protected:
    static std::map<std::string, std::string>& written() {
        static std::map<std::string, std::string> rows;
        return rows;
    }
};

TEST_P(FeatureTable, ThePersonIsToldWhatHappened) {
    const Row& row = GetParam();
    const Outcome outcome = RunRow(row);
    EXPECT_NE(outcome.exit_code, -1) << row.name() << ": workbay crashed or hung\n" << outcome.text();
    for (const std::string& line : outcome.printer)
        EXPECT_EQ(line.find("malformed"), std::string::npos) << row.name() << ": " << line;
    const bool checkOnly = std::find(std::begin(kCheckOnly), std::end(kCheckOnly), row.action) != std::end(kCheckOnly);
    const bool shown = std::any_of(outcome.saw.begin(), outcome.saw.end(), [](const std::string& seen) {
        return !seen.starts_with("workbay: exit");
    });
    if (!row.command && !checkOnly) {
        EXPECT_TRUE(shown) << row.name() << ": nothing was shown";
    }
    if (Updating()) {
        written()[row.name()] = outcome.text();
        return;
    }
    static const std::map<std::string, std::string> golden = ReadGolden();
    const auto it = golden.find(row.name());
    ASSERT_NE(it, golden.end()) << row.name() << " is not in the table\n" << outcome.text();
    EXPECT_EQ(outcome.text(), it->second) << row.name();
}

std::string RowName(const testing::TestParamInfo<Row>& info) { return CaseName(info.param.name()); }

INSTANTIATE_TEST_SUITE_P(Rows, FeatureTable, testing::ValuesIn(AllRows()), RowName);

}  // namespace
