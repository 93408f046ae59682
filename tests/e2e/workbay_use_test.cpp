// workbay as its users meet it: set-up mistakes told before anything runs, exit codes that tell a
// failure from a success, the machine's printers listed and chosen, and dialogs saved by `shot`.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/png_reader.h"
#include "workbay_run.h"

namespace {

const char* const kMachine =
    "[Monitor USB Monitor]\ndriver = usbmon.dll\n"
    "[Port USB001]\nmonitor = USB Monitor\n"
    "[Printer Inkjet]\nport = USB001\ndriver = Kestrel 5400 Series\nmodel = inkjet-pcl\n"
    "[USB Interface 1]\nbase name = USB\nport number = 1\n";

const char* const kHost =
    "[Workbay]\nPrinter = Inkjet\nPort = USB001\nPortType = 2\n"
    "ProductKey = SOFTWARE\\Torvane\\Workbay\nDeviceSection = Device\nReach = 1\n"
    "[Device]\nUseRegistryCounters = 0\nKVOLibrary =\n";

// CLEAN and CONFIG are on the services page and HARDWAREINFO is on the information page. This is
// why the flows that press CLEAN with success give --services first, while HARDWAREINFO is pressed
// without it.
const char* const kPage =
    "[KAVServicesPage]\nSupportedFeatures = CLEAN|CONFIG\n"
    "[InformationPage]\nSupportedFeatures = HARDWAREINFO\n";

// A machine folder and a configuration of the case's own; "{config}" and "{machine}" in the
// arguments and the expected text stand for their paths.
class CaseFiles {
public:
    // The machine folder is made inside the configuration's own folder, so both go away together
    // when the object does.
    CaseFiles(const std::string& machine_ini, const std::string& config)
        : config_(config), machine_(config_.add_machine(machine_ini)) {}
    std::string fill(std::string text) const {
        // "{machine}" becomes the path of machine.ini, the file that messages name, whereas run()
        // gives --machine the folder that holds it.
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{config}", config_.path()},
                                          {"{machine}", (machine_ / "machine.ini").string()}}) {
            // Each search starts again at the front of the text, which ends only because the paths
            // put in do not contain the mark themselves.
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, mark.size(), value);
        }
        return text;
    }
    // The machine, the configuration and the virtual clock come before the case's own arguments.
    // The marks are filled in over the whole command line, so a case may use them in its arguments
    // too.
    WorkbayRun run(const std::string& arguments) const {
        return run_workbay_as_written(fill("--machine " + machine_.string() + " --config {config} --virtual-clock " +
                                           arguments));
    }
    const TestConfig& config() const { return config_; }

private:
    // Must stay declared before machine_: members are initialised in the order of declaration, and
    // add_machine() needs the folder that this one creates.
    TestConfig config_;
    std::filesystem::path machine_;
};

struct SetupCase {
    const char* name;
    std::string machine_ini;
    std::string config;
    const char* arguments;
    const char* told;  // the whole of what workbay says before its closing line
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when it describes
// the parameter, instead of the bytes of the struct.
void PrintTo(const SetupCase& c, std::ostream* out) { *out << c.name; }

class SetupMistakes : public testing::TestWithParam<SetupCase> {};

TEST_P(SetupMistakes, AreToldOneLineEachAndNothingRuns) {
    const SetupCase& c = GetParam();
    CaseFiles files(c.machine_ini, c.config);
    const WorkbayRun run = files.run(c.arguments);
    EXPECT_EQ(run.exit_code, 3) << run.output;
    // The whole output is compared, with standard error merged in by the runner. A page that was
    // shown or a step that ran would add lines and fail the case, and this is how "nothing runs"
    // is checked.
    EXPECT_EQ(run.output, files.fill(c.told) + "\nworkbay: exit 3: set-up error\n");
}

const std::string kGoodConfig = std::string(kHost) + kPage;

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupMistakes,
    testing::Values(
        SetupCase{"unknown_option", kMachine, kGoodConfig, "--bogus", "workbay: unknown option --bogus (see --help)"},
        SetupCase{"empty_configuration", kMachine, "", "--show", "{config}:0: is empty"},
        SetupCase{"comments_only", kMachine, "; nothing\n", "--show", "{config}:0: is empty"},
        SetupCase{"random_bytes", kMachine, "\x89PNG\r\n\x1a\n\x01\x02\x03", "--show",
                  "{config}:1: expected 'key = value'"},
        SetupCase{"no_host_section", kMachine, kPage, "--show", "{config}:0: has no [Workbay] section"},
        SetupCase{"unknown_host_key", kMachine, std::string("[Workbay]\nPrinter = Inkjet\nPrnter = Inkjet\n") + kPage,
                  "--show", "{config}:3: Prnter: unknown key of [Workbay]"},
        SetupCase{"printer_not_on_the_machine", kMachine, std::string("[Workbay]\nPrinter = Kestrel 9999\n") + kPage,
                  "--show", "{config}:2: Printer: the machine has no printer 'Kestrel 9999'"},
        SetupCase{"two_mistakes", kMachine, std::string("[Workbay]\nPrinter = Kestrel 9999\nPort = USB007\n") + kPage,
                  "--show",
                  "{config}:2: Printer: the machine has no printer 'Kestrel 9999'\n"
                  "{config}:3: Port: the machine has no port 'USB007'"},
        SetupCase{"library_not_on_the_machine", kMachine,
                  std::string("[Workbay]\nPrinter = Inkjet\nDeviceSection = Device\n[Device]\nKVOLibrary = kvolink99.dll\n") + kPage,
                  "--show", "{config}:5: KVOLibrary: the machine has no library 'kvolink99.dll'"},
        SetupCase{"unknown_model", std::string(kMachine) + "[Printer Laser]\nport = USB001\ndriver = L\nmodel = laser-9000\n",
                  kGoodConfig, "--show",
                  "{machine}:15: model: no simulated printer of the kind 'laser-9000' (inkjet-pcl or inkjet-vry)"},
        SetupCase{"misspelt_model_key", std::string(kMachine) + "[Printer Laser]\nport = USB001\ndriver = L\nmodle = inkjet-pcl\n",
                  kGoodConfig, "--show", "{machine}:15: modle: unknown key of a printer without a model"},
        SetupCase{"unknown_machine_section", std::string(kMachine) + "[Printers]\nport = USB001\n", kGoodConfig,
                  "--show", "{machine}:12: [Printers]: unknown section"},
        SetupCase{"empty_machine", "", kGoodConfig, "--show",
                  "{machine}:0: describes no printer\n{config}:2: Printer: the machine has no printer 'Inkjet'\n"
                  "{config}:3: Port: the machine has no port 'USB001'"},
        SetupCase{"unknown_answer_step", kMachine, kGoodConfig, "--show --answer \"press 1; jump\"",
                  "--answer: unknown step 'jump'"},
        SetupCase{"unknown_chosen_printer", kMachine, kGoodConfig, "--printer Kestrel --show",
                  "--printer: the machine has no printer 'Kestrel' (workbay --printers lists them)"},
        SetupCase{"pictures_folder_missing", kMachine, kGoodConfig, "--dialog-pictures /nonexistent/pictures --show",
                  "--dialog-pictures: /nonexistent/pictures is not a folder"}),
    [](const testing::TestParamInfo<SetupCase>& param) { return std::string(param.param.name); });

TEST(Setup, AConfigurationThatIsAFolderOrMissingIsNotOne) {
    // The configuration itself is good; only its folder is used, once as the file to read and once
    // as the place of a none.ini that nobody writes.
    const TestConfig config(kGoodConfig);
    const std::string folder = config.folder().string();
    const struct {
        std::string file;
        std::string told;
    } cases[] = {{folder, folder + ":0: is a folder, not a configuration file\n"},
                 {folder + "/none.ini", folder + "/none.ini:0: the configuration file does not exist\n"}};
    for (const auto& c : cases) {
        // This runner supplies the bundled example machine, so the path given to --config is the
        // only thing wrong.
        const WorkbayRun run = run_workbay("--config " + c.file + " --show");
        EXPECT_EQ(run.exit_code, 3);
        EXPECT_EQ(run.output, c.told + "workbay: exit 3: set-up error\n");
    }
}

TEST(Setup, AnUnknownFeatureKeywordIsAWarningAndThePageLeavesItOut) {
    CaseFiles files(kMachine, std::string(kHost) + "[InformationPage]\nSupportedFeatures = HARDWAREINFO|WIZARDRY\n");
    const WorkbayRun run = files.run("--show");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // A position of 0 means that the warning must be the very first thing printed, ahead of the
    // page.
    EXPECT_EQ(run.output.find(files.fill(
                  "{config}:12: SupportedFeatures: unknown feature keyword 'WIZARDRY' (the page leaves it out)\n")),
              0u)
        << run.output;
    // The search starts at the end of the first line, so the keyword may stand in the warning but
    // nowhere in what follows it.
    EXPECT_EQ(run.output.find("WIZARDRY", run.output.find('\n')), std::string::npos) << run.output;
}

TEST(Setup, WithoutArgumentsWorkbaySaysHowToUseItAndFails) {
    const WorkbayRun run = run_workbay_as_written("");
    EXPECT_EQ(run.exit_code, 3);
    // Only the usage line is printed here; unlike the other set-up errors, this one has no "exit
    // 3" closing line.
    EXPECT_EQ(run.output, "Usage: workbay [options] [steps]; workbay --help for more\n");
}

TEST(Setup, TheHelpTellsEveryExitCode) {
    const WorkbayRun run = run_workbay_as_written("--help");
    EXPECT_EQ(run.exit_code, 0);
    const auto codes = run.output.find("\nExit codes");
    ASSERT_NE(codes, std::string::npos) << run.output;
    // Each text is looked for from the heading onwards, so a mention earlier in the help does not
    // count. The leading line break and two spaces tie it to the start of an entry.
    for (const char* code : {"\n  0  every step ran", "\n  1  the plug-in told", "\n  2  a step could not",
                             "\n  3  a set-up error"})
        EXPECT_NE(run.output.find(code, codes), std::string::npos) << code;
}

TEST(Setup, TheDefaultsAreThoseOfWorkbaysOwnTreeFromAnyFolder) {
    // The folder holds an empty workbay.ini, which would be told as a set-up error if it were
    // read. Exit 0 therefore also shows that a file of that name in the current folder is not
    // picked up.
    const TestConfig elsewhere("");
    const WorkbayRun run = run_workbay_as_written("--virtual-clock --show", elsewhere.folder().string());
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("row 0  HARDWAREINFO"), std::string::npos) << run.output;
}

struct FlowCase {
    const char* name;
    std::string machine_ini;
    std::string config;
    const char* arguments;
    int exit_code;
    const char* closing;  // the start of the closing line
};

void PrintTo(const FlowCase& c, std::ostream* out) { *out << c.name; }

class Flows : public testing::TestWithParam<FlowCase> {};

TEST_P(Flows, EndWithTheCodeOfWhatHappened) {
    const FlowCase& c = GetParam();
    CaseFiles files(c.machine_ini, c.config);
    const WorkbayRun run = files.run(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    // The last closing line is the one that counts. The search includes the line break before it,
    // so some output must precede it, and the + 1 below steps over that break.
    const auto last = run.output.rfind("\nworkbay: exit ");
    ASSERT_NE(last, std::string::npos) << run.output;
    // Only as many characters as the case gives are compared, because the reason after "told of a
    // failure: " is left open in most of the failing cases.
    EXPECT_EQ(run.output.substr(last + 1, std::string(c.closing).size()), c.closing) << run.output;
    EXPECT_EQ(run.output.find("malformed"), std::string::npos) << run.output;
}

// The same port and printer as in kMachine, but without a model and without the USB interface
// section. A printer may lack a model, so this passes the set-up checks and fails only when the
// plug-in tries to reach it.
const std::string kSilentPrinter =
    "[Monitor USB Monitor]\ndriver = usbmon.dll\n[Port USB001]\nmonitor = USB Monitor\n"
    "[Printer Inkjet]\nport = USB001\ndriver = Kestrel 5400 Series\n";
// The added key belongs to [USB Interface 1], the last section of kMachine. A section added after
// that one would take the key instead.
const std::string kUnplugged = std::string(kMachine) + "present = no\n";
// Reach = 2 is the route through the management library. The library named here does exist on the
// machine, so set-up accepts it, unlike kvolink99.dll above, and the failure comes from the
// plug-in with exit 1 rather than 3.
const std::string kThroughLibrary =
    std::string("[Workbay]\nPrinter = Inkjet\nPort = USB001\nPortType = 2\nDeviceSection = Device\nReach = 2\n"
                "[Device]\nKVOLibrary = tvbtapi.dll\n") + kPage;

// The cases part the codes by near pairs. CLEAN pressed with its dialogs answered ends with 0,
// without answers with 2, and without --services, so that it is not on the page, also with 2. A
// failure that the plug-in tells in a dialog ends with 1 only because "answer ok" closes that
// dialog. Answers left over end with 2 even though the page was shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, Flows,
    testing::Values(
        FlowCase{"cleaning_done", kMachine, kGoodConfig,
                 "--services --press CLEAN --answer \"press 8593; press 2\" --log", 0,
                 "workbay: exit 0: 2 steps ran, the plug-in told of no failure"},
        FlowCase{"no_printer_answers", kSilentPrinter, kGoodConfig, "--press HARDWAREINFO --answer \"answer ok\"", 1,
                 "workbay: exit 1: the plug-in told of a failure: "},
        FlowCase{"printer_unplugged", kUnplugged, kGoodConfig, "--services --press CLEAN --answer \"answer ok\" --log", 1,
                 "workbay: exit 1: the plug-in told of a failure: "},
        FlowCase{"not_the_management_library", kMachine, kThroughLibrary,
                 "--press HARDWAREINFO --answer \"answer ok\" --log", 1, "workbay: exit 1: the plug-in told of a failure: "},
        FlowCase{"usage_service_not_set_up", kMachine,
                 std::string("[Workbay]\nPrinter = Inkjet\nProductKey = SOFTWARE\\Torvane\\None\n") + kPage,
                 "--command UsageTally", 1,
                 "workbay: exit 1: the plug-in told of a failure: UsageTally is not available"},
        FlowCase{"feature_not_on_the_page", kMachine, kGoodConfig, "--press CLEAN", 2,
                 "workbay: exit 2: a step could not be taken"},
        FlowCase{"dialog_nobody_answers", kMachine, kGoodConfig, "--services --press CLEAN", 2,
                 "workbay: exit 2: a step could not be taken"},
        FlowCase{"answers_left_over", kMachine, kGoodConfig, "--show --answer \"press 1\"", 2,
                 "workbay: exit 2: a step could not be taken"}),
    [](const testing::TestParamInfo<FlowCase>& param) { return std::string(param.param.name); });

TEST(Flows, AnswersNeverUsedAreNamed) {
    const WorkbayRun run = run_workbay("--show --answer \"press 1; answer ok\"");
    // Both steps must be named, in the order given and joined with "; ". The exit code of such a
    // run is the concern of answers_left_over.
    EXPECT_NE(run.output.find("workbay: --answer steps never used: press 1; answer ok\n"), std::string::npos)
        << run.output;
}

TEST(Flows, WhatThePlugInDidOutsideItsDialogsIsNamed) {
    // The example machine has the usage component that the web page needs, and the help file.
    const TestConfig config(
        "[Workbay]\nPrinter = Kestrel 5400 Series\nPort = USB001\nPortType = 2\n"
        "ProductKey = SOFTWARE\\Torvane\\Workbay\nDeviceSection = Device\nReach = 1\n"
        "[InformationPage]\nSupportedFeatures = WIRELESSSTRENGTH|ASSISTLINE|TRAVELINGINFO\n");
    // One run takes all three presses, so each expected text below has to be found after the press
    // it belongs to.
    const WorkbayRun run = run_workbay("--config " + config.path() +
                                       " --press WIRELESSSTRENGTH --press ASSISTLINE --press TRAVELINGINFO --log");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    ExpectNoMalformedInput(run);
    // The same press can have two entries where a part between the fixed texts, such as the path
    // of the written page, is not pinned down.
    const struct {
        const char* after;
        const char* told;
    } told[] = {
        {"press WIRELESSSTRENGTH", "press WIRELESSSTRENGTH: nothing happened (the plug-in has no tool for it)\n"},
        {"press ASSISTLINE", "written at "},
        {"press ASSISTLINE", ", handed to the shell\n"},
        {"press TRAVELINGINFO", "help file C:\\"},
        {"press TRAVELINGINFO", "travel.chm opened ("},
    };
    for (const auto& line : told) {
        const auto after = run.output.find(line.after);
        ASSERT_NE(after, std::string::npos) << run.output;
        // The search runs from the press to the end of the output, so it proves that the text
        // comes after the press, not that it comes before the next one.
        EXPECT_NE(run.output.find(line.told, after), std::string::npos) << line.told << "\n" << run.output;
    }
    // First and last occurrence are the same, so exactly one press did nothing: the loop has
    // already found it once, for WIRELESSSTRENGTH.
    EXPECT_EQ(run.output.find("nothing happened"), run.output.rfind("nothing happened")) << run.output;
}

TEST(Printers, TheExampleMachinesPrintersAreListed) {
    const WorkbayRun run = run_workbay("--printers");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // The table is compared to the character, so a change to the column spacing, the order of the
    // printers or the example machine has to be carried over here.
    EXPECT_EQ(run.output,
              "printer              port              port type    model       language  reach\n"
              "Kestrel 5400 Series  USB001            2 USB        inkjet-pcl  PCL,PJL   1 own port\n"
              "Kestrel 7700 Series  IP_192.168.1.20   3 network    inkjet-vry  VRY       2 management library\n"
              "Kestrel 3300 Series  USB002            2 USB        inkjet-pcl  PCL,PJL   1 own port\n");
}

TEST(Printers, AChosenPrinterIsTheOneTheToolsReach) {
    // The example configuration is the PCL printer's; the VRY printer on the network is chosen.
    const WorkbayRun run = run_workbay_on_the_example("--printer \"kestrel 7700 series\" --services --press CONFIG"
                                                      " --answer \"press 8593\" --log");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // The event must follow the heading directly: the page was printed by the chosen printer, and
    // it is the first thing in that printer's log.
    const auto log = run.output.find("printer log of Kestrel 7700 Series:\n  printed configuration page\n");
    EXPECT_NE(log, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("malformed"), std::string::npos) << run.output;
}

TEST(Answers, AShotSavesTheDialogAndAControlIsPressedByItsText) {
    CaseFiles files(kMachine, kGoodConfig);
    // The picture goes into the case's own folder, so it has to be read while `files` is still
    // alive.
    const std::string shot = (files.config().folder() / "clean.png").string();
    const WorkbayRun run =
        files.run("--services --press CLEAN --answer \"shot " + shot + "; press \\\"Clean\\\"; press \\\"Done\\\"\"");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("<- press \"Done\""), std::string::npos) << run.output;
    std::ifstream in(shot, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const png_test::Picture picture = png_test::read_png(bytes);
    // These stop the test if the picture is too small, so the points read below, at heights 8 and
    // height - 4, lie inside it.
    ASSERT_GT(picture.width, 200);
    ASSERT_GT(picture.height, 100);
    // The caption bar is drawn across the top; the client area below it is the light dialog face.
    const COLORREF caption = picture.at(picture.width / 2, 8);
    const COLORREF face = picture.at(picture.width / 2, picture.height - 4);
    EXPECT_NE(caption, face);
    // The three channels must add up to more than 480, an average above 160: a grey of 240 gives
    // 720 and passes, one of 128 gives 384 and fails.
    EXPECT_GT(GetRValue(face) + GetGValue(face) + GetBValue(face), 3 * 160);
}

}  // namespace

namespace {

// The commands of a page of the documents: indented lines that start with the program, with the
// lines they continue with a trailing '\'.
std::vector<std::string> DocumentedCommands(const char* page) {
    // The trailing space is part of the prefix, so another program whose name merely begins with
    // "workbay" is not taken, and cutting the prefix off leaves the arguments alone.
    const std::string program = "build/default/bin/workbay ";
    std::ifstream in(source_folder() / page);
    std::vector<std::string> commands;
    bool continued = false;
    for (std::string line; std::getline(in, line);) {
        // A line indented by less than four spaces counts as empty text: it starts no command, and
        // after a trailing '\' it ends the one being read.
        const std::string text = line.rfind("    ", 0) == 0 ? line.substr(line.find_first_not_of(' ')) : "";
        if (!continued && text.rfind(program, 0) != 0) continue;
        if (!continued) commands.emplace_back();
        continued = !text.empty() && text.back() == '\\';
        // The '\' is dropped and a space added, so "--show \" followed by "--log" becomes "--show
        // --log ", which the shell splits as usual.
        commands.back() += (continued ? text.substr(0, text.size() - 1) : text) + " ";
    }
    for (auto& command : commands) command = command.substr(program.size());
    return commands;
}

// Runs each command from a folder of its own, as a person would from the source tree: the files
// they write land there, the example files are the source tree's.
void ExpectEachRunsAsWritten(const std::vector<std::string>& commands, const TestConfig& folder) {
    for (std::string command : commands) {
        // Only a path that follows a space is changed: with the tree at /src, "--config
        // examples/workbay.ini" becomes "--config /src/examples/workbay.ini". In the result
        // "examples/" follows a slash, so the search goes on from there without finding it again.
        for (auto at = command.find(" examples/"); at != std::string::npos; at = command.find(" examples/", at + 1))
            command.replace(at + 1, 0, (source_folder() / "").string());
        // Adds the command to every failure reported in this round, since the checks themselves
        // show only the output.
        SCOPED_TRACE(command);
        const WorkbayRun run = run_workbay_as_written(command, folder.folder().string());
        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(run.output.find("malformed"), std::string::npos) << run.output;
    }
}

TEST(Docs, EveryExampleOfTheHostsPageRunsAsWritten) {
    const auto commands = DocumentedCommands("docs/workbay.md");
    // Without a lower bound, a page whose layout changed could yield no commands and the test
    // would pass having run nothing.
    ASSERT_GE(commands.size(), 5u);
    const TestConfig folder("");
    ExpectEachRunsAsWritten(commands, folder);
    // Shows that an example which saves a picture writes it to the folder it was run from.
    EXPECT_TRUE(std::filesystem::exists(folder.folder() / "clean.png"));
}

TEST(Docs, TheReadmesTourOfEveryToolRunsAsWritten) {
    const auto commands = DocumentedCommands("README.md");
    // The exact count makes a command added to or removed from the README show up here, as well as
    // one that the extraction no longer recognises.
    ASSERT_EQ(commands.size(), 5u);
    // The commands share one folder and run in the README's order, so a later one can use files
    // that an earlier one wrote.
    const TestConfig folder("");
    ExpectEachRunsAsWritten(commands, folder);
}

}  // namespace
