// The settings dialogs as a user opens them from the services page through the real host and
// library: the printer's value chosen when a dialog opens, the choice set on the printer on the
// route its section takes (the management library, or management-request jobs through the
// spooler), Cancel, a printer that refuses the value, a library that is not the management library
// and a printer that speaks VRY.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "workbay_run.h"

namespace {

// Runs the settings dialogs through a table of cases: each case writes a configuration for one
// printer described here, runs the host with scripted answers, and reduces its output to two lists
// that are compared whole, so a missing, extra or reordered entry fails. Configuration writes the
// settings, RunSettings runs and parses, and the parameterised test compares. A second test looks
// for the bundled example's choices directly in the output. The table depends on the values set
// here: Inkjet's language 3 and auto-off time 4 are expected to open as German and 1 hour.
const char* const kMachine =
    "[system]\nfamily = nt\nversion = 5.1\nbuild = 2600\ncode_page = 1252\n"
    "[Monitor USB Monitor]\ndriver = usbmon.dll\n"
    "[Monitor Standard TCP/IP Port]\ndriver = tcpmon.dll\n"
    "[Port USB001]\nmonitor = USB Monitor\ndescription = Virtual printer port for USB\n"
    "[Port USB002]\nmonitor = USB Monitor\ndescription = Virtual printer port for USB\n"
    "[Port IP_10.0.0.9]\nmonitor = Standard TCP/IP Port\ndescription = Standard TCP/IP Port\n"
    "host address = 10.0.0.9\n"
    "[Printer Inkjet]\nport = USB001\ndriver = Kestrel 5400 Series\nmodel = inkjet-pcl\n"
    "control-panel language = 3\nauto-off time = 4\npaper type = 2\npaper size = 76\npaper size border = 1\n"
    "print quality = 3\nphoto size = 5\n"
    // Keeps the language and the auto-off time as signed numbers, so it refuses a choice from a list.
    "[Printer Inkjet Old]\nport = USB002\ndriver = Kestrel 5400 Series\nmodel = inkjet-pcl\n"
    "object 01.01.02.01 = 2 1\nobject 01.01.02.76 = 2 999\n"
    "[Printer Inkjet VRY]\nport = IP_10.0.0.9\ndriver = Kestrel 7700 Series\nmodel = inkjet-vry\n"
    "[USB Interface 1]\nbase name = USB\nport number = 1\n"
    "[USB Interface 2]\nbase name = USB\nport number = 2\n";

// The enumerators index the name and port arrays in Configuration, so their order must match both
// arrays, and a new printer needs an entry in each as well as a section in kMachine.
enum Printer { inkjet, old, vry };

// `reach` goes unchanged into the Workbay section. In the table, 1 sends auto-off and print
// settings as jobs and 2 sends them through the library, while the language is set without a job
// even at 1. A false `library` names another DLL as KVOLibrary.
std::string Configuration(Printer printer, int reach, bool library) {
    const char* names[] = {"Inkjet", "Inkjet Old", "Inkjet VRY"};
    const char* ports[] = {"USB001", "USB002", "IP_10.0.0.9"};
    std::ostringstream text;
    // The VRY printer sits on the TCP/IP port and gets port type 3; the two USB printers get 2.
    text << WorkbaySection(names[printer], ports[printer], printer == vry ? 3 : 2, reach)
         << "[Device]\nUseRegistryCounters = 0\nKVOLibrary = " << (library ? "" : "tvbtapi.dll") << "\n"
         << "[KAVServicesPage]\nPageName = Services\nGroupboxes = 1\nNumOfGroupboxes = 1\n"
         << "[KAVServicesPage.Groupboxes.0]\nGroupBoxName = Printer settings\n"
         << "SupportedFeatures = CONTROLPANELLANG|POWERSETTINGS|DPOF\n"
         << "[CONTROLPANELLANG]\nSupportedLanguages = ENGLISH, FRENCH, GERMAN\n"
         << "[POWERSETTINGS]\nAutoOffTime = 15MIN,1HOUR,NEVER\n"
         << "[DPOF]\nPaperType = Plain Paper,Photo Paper\nPaperSize = Letter,Photo 4R,Borderless Photo 4R\n"
         << "PhotoSize = Index,4x6 in.\n";
    return text.str();
}

// Dialogs and printer events are gathered in separate lists, so the tests check the order within
// each list but not how the two interleave.
struct SettingsRun {
    std::vector<std::string> shown;    // each dialog answered, with its choices, and each message box
    std::vector<std::string> printer;  // what the printer set or refused, and each request job
    bool malformed = false;
};

// A dialog as the user saw it: caption, ticked quality, each list's choice, and the step taken.
SettingsRun RunSettings(Printer printer, int reach, bool library, const std::string& press, const std::string& answers) {
    TestConfig config(Configuration(printer, reach, library));
    // The answers hold spaces and semicolons, so they are quoted to stay one argument; a double
    // quote inside them would end it early.
    const WorkbayRun run = run_workbay_on(config.add_machine(kMachine), config.path(),
                                          "--services --press " + press + " --answer \"" + answers + "\" --log");
    ExpectTheFlowRanWhole(run);
    // Captures the control's number and its current choice. The choices offered after "of" are
    // matched but dropped, so the table does not check them.
    static const std::regex list(R"re(  \[(\d+)\] list "(.*)" of.*)re");
    static const std::regex ticked(R"re(  \[\d+\] radio button, ticked "(.*)")re");
    SettingsRun result;
    // Carries the dialog being described from one output line to the next, until an answer line
    // completes it.
    std::string dialog;
    ForEachOutputLine(run, [&](const std::string& line, bool logEvent) {
        std::smatch m;
        if (logEvent) {
            // Drops the two leading characters of a log line, so that the tests below can match an
            // event from its very start.
            const std::string event = line.substr(2);
            // Once set, the flag stays set, so a later clean event cannot hide an earlier
            // malformed one.
            result.malformed = result.malformed || event.find("malformed") != std::string::npos;
            if (event.rfind("set ", 0) == 0 || event.rfind("refused", 0) == 0) result.printer.push_back(event);
            // The management-request jobs; the page's own device check sends others.
            if (event.rfind("took job \"Test Page\"", 0) == 0) result.printer.push_back("job");
        } else if (line.rfind("dialog \"", 0) == 0) {
            // Removes the 8 characters before the caption and the closing quote: a 23-character
            // line for "Power Settings" leaves 14. Assigning rather than appending discards the
            // previous dialog's text, so a dialog shown again after a pick starts afresh.
            dialog = line.substr(8, line.size() - 9) + ":";
        } else if (std::regex_match(line, m, ticked)) {
            // The label keeps its ampersand, which is why the expected texts read "&Fast" and
            // "&Normal".
            dialog += " " + std::string(m[1]) + ";";
        } else if (std::regex_match(line, m, list)) {
            dialog += " " + std::string(m[1]) + " \"" + std::string(m[2]) + "\";";
        } else if (line.rfind("  <- ", 0) == 0) {
            // Each answer closes one entry, which therefore shows the dialog as it stood before
            // that step took effect. The cut at 4 keeps the space after the arrow, giving for
            // example "<- pick 8577 2".
            result.shown.push_back(dialog + " <-" + line.substr(4));
        } else if (line.rfind("message box ", 0) == 0) {
            result.shown.push_back(line);
        }
    });
    return result;
}

struct E2eCase {
    const char* what;
    Printer printer;
    int reach;
    bool library;
    const char* press;
    // Steps are separated by semicolons, and a pick gives the list's control and an index from
    // zero: "pick 1021 1" selects French, the second language. A message box needs no step here,
    // as the VRY cases show with "press 1" alone.
    const char* answers;
    std::vector<std::string> shown;
    std::vector<std::string> printerDid;
};

const std::string kNoLink =
    "message box \"%\": The computer is unable to establish two-way communication with the device.";
// The name is used as a regex replacement format, so a dollar sign in it could be read as a group
// reference instead of plain text.
std::string NoLink(const std::string& printer) { return std::regex_replace(kNoLink, std::regex("%"), printer); }
const std::string kLanguage = "Control Panel Language: 1021 ";
const std::string kPower = "Power Settings: 8577 ";
// What the print settings open with off the library's route. Inkjet itself holds quality 3 and
// paper type 2, which show as Fast and Photo Paper when read through the library.
const std::string kDefaults =
    "Print Settings: &Normal; 8565 \"Plain Paper\"; 8567 \"Letter (8.5 x 11 in.)\"; 8569 \"Index\";";

// Built from the strings above during static initialisation, which follows definition order within
// a file, so the table must stay below them. The printer receives stored values, not list indexes:
// for auto-off, indexes 0, 1 and 2 become 1, 4 and 999. Paper size takes two values: both 4R sizes
// are 76, with border 1 for borderless and 2 for the plain one.
const E2eCase kCases[] = {
    {"language: the printer's shown, the chosen one set through the library", inkjet, 1, true, "CONTROLPANELLANG",
     "pick 1021 1; press 1",
     {kLanguage + "\"German\"; <- pick 1021 1", kLanguage + "\"French\"; <- press 1"},
     {"set control-panel language to 2"}},
    {"language: Cancel", inkjet, 2, true, "CONTROLPANELLANG", "pick 1021 0; press 2",
     {kLanguage + "\"German\"; <- pick 1021 0", kLanguage + "\"English\"; <- press 2"}, {}},
    {"language: refused, nothing shown", old, 2, true, "CONTROLPANELLANG", "pick 1021 2; press 1",
     {kLanguage + "\"English\"; <- pick 1021 2", kLanguage + "\"German\"; <- press 1"}, {}},
    {"language: without the library only the message", inkjet, 1, false, "CONTROLPANELLANG", "",
     {NoLink("Inkjet")}, {}},
    {"auto-off: off the library's route one job", inkjet, 1, true, "POWERSETTINGS", "pick 8577 2; press 1",
     {kPower + "\"1 hour\"; <- pick 8577 2", kPower + "\"Never\"; <- press 1"}, {"job", "set auto-off time to 999"}},
    {"auto-off: through the library", inkjet, 2, true, "POWERSETTINGS", "pick 8577 0; press 1",
     {kPower + "\"1 hour\"; <- pick 8577 0", kPower + "\"15 mins\"; <- press 1"}, {"set auto-off time to 1"}},
    {"auto-off: Cancel", inkjet, 1, true, "POWERSETTINGS", "pick 8577 0; escape",
     {kPower + "\"1 hour\"; <- pick 8577 0", kPower + "\"15 mins\"; <- escape"}, {}},
    {"auto-off: a refused job, nothing shown", old, 1, true, "POWERSETTINGS", "pick 8577 0; press 1",
     {kPower + "\"Never\"; <- pick 8577 0", kPower + "\"15 mins\"; <- press 1"},
     {"job", "refused a request for auto-off time: wrong value type"}},
    {"auto-off: without the library off its route the job still goes", inkjet, 1, false, "POWERSETTINGS",
     "pick 8577 1; press 1", {kPower + "\"15 mins\"; <- pick 8577 1", kPower + "\"1 hour\"; <- press 1"},
     {"job", "set auto-off time to 4"}},
    {"auto-off: without the library on its route only the message", inkjet, 2, false, "POWERSETTINGS", "",
     {NoLink("Inkjet")}, {}},
    {"auto-off: a VRY printer off the library's route gets nothing", vry, 1, true, "POWERSETTINGS", "press 1",
     {kPower + "\"Never\"; <- press 1", NoLink("Inkjet VRY")}, {}},
    {"print settings: through the library the printer's values, written back", inkjet, 2, true, "DPOF",
     "press 1",
     {"Print Settings: &Fast; 8565 \"Photo Paper\"; 8567 \"Borderless Photo 4R\"; 8569 \"4 x 6 in.\"; <- press 1"},
     {"set print quality to 3", "set paper type to 2", "set paper size to 76", "set paper size border to 1",
      "set photo size to 5"}},
    {"print settings: off the library's route five jobs", inkjet, 1, true, "DPOF",
     "press 8561; pick 8567 1; pick 8569 6; press 1",
     {kDefaults + " <- press 8561",
      "Print Settings: &Fast; 8565 \"Plain Paper\"; 8567 \"Letter (8.5 x 11 in.)\"; 8569 \"Index\"; <- pick 8567 1",
      "Print Settings: &Fast; 8565 \"Plain Paper\"; 8567 \"Photo 4R (4 x 6 in)\"; 8569 \"Index\"; <- pick 8569 6",
      "Print Settings: &Fast; 8565 \"Plain Paper\"; 8567 \"Photo 4R (4 x 6 in)\"; 8569 \"100 x 150 mm\"; <- press 1"},
     {"job", "set print quality to 3", "job", "set paper type to 0", "job", "set paper size to 76", "job",
      "set paper size border to 2", "job", "set photo size to 13"}},
    {"print settings: Cancel", inkjet, 1, true, "DPOF", "press 8559; press 2",
     {kDefaults + " <- press 8559",
      "Print Settings: &Best; 8565 \"Plain Paper\"; 8567 \"Letter (8.5 x 11 in.)\"; 8569 \"Index\"; <- press 2"},
     {}},
    {"print settings: without the library on its route only the message", inkjet, 2, false, "DPOF", "",
     {NoLink("Inkjet")}, {}},
    {"print settings: a VRY printer off the library's route gets nothing", vry, 1, true, "DPOF", "press 1",
     {kDefaults + " <- press 1", NoLink("Inkjet VRY")}, {}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of E2eCase;
// a failure then prints the description instead of the struct's raw bytes.
void PrintTo(const E2eCase& c, std::ostream* out) { *out << c.what; }

class SettingsFromThePage : public ::testing::TestWithParam<E2eCase> {};

TEST_P(SettingsFromThePage, ShowTheValueAndSetTheChoice) {
    const E2eCase& c = GetParam();
    const SettingsRun run = RunSettings(c.printer, c.reach, c.library, c.press, c.answers);
    // These are EXPECTs so that a wrong dialog still lets the printer's side be reported in the
    // same run.
    EXPECT_EQ(run.shown, c.shown);
    EXPECT_EQ(run.printer, c.printerDid);
    EXPECT_FALSE(run.malformed);
}

// GoogleTest needs test names that are unique within the suite, so two cases must not have
// descriptions that CaseName turns into the same name.
INSTANTIATE_TEST_SUITE_P(Table, SettingsFromThePage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<E2eCase>& test) { return CaseName(test.param.what); });

// Each of the three dialogs takes one "press 2" from the answers, so adding a press here needs
// another step as well.
TEST(SettingsOfTheExample, OfferTheConfiguredChoices) {
    const WorkbayRun run = run_workbay_on_the_example("--services --press CONTROLPANELLANG --press POWERSETTINGS"
                                                      " --press DPOF --answer \"press 2; press 2; press 2\" --log");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // These are substring searches: they fix the current choice and the start of each list, but
    // further choices after the last one named would still pass.
    for (const char* list : {"[1021] list \"English\" of English | French | German | Spanish | Italian | Dutch",
                             "[8577] list \"Never\" of 15 mins | 30 mins | 1 hour | 2 hours | Never",
                             "[8567] list \"Letter (8.5 x 11 in.)\" of Letter (8.5 x 11 in.) | A4",
                             "[8569] list \"Index\" of Index | 3 x 5 in. | 4 x 6 in. | 5 x 7 in. | 8 x 10 in."})
        EXPECT_NE(run.output.find(list), std::string::npos) << list << "\n" << run.output;
    // Searches the whole output, whereas RunSettings looks for the word in log events alone.
    EXPECT_EQ(run.output.find("malformed"), std::string::npos) << run.output;
}

}  // namespace
