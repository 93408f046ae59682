// The control-panel language and auto-off dialogs as one table: the printer's value selected when
// the dialog opens, what the person's choice sets on the printer on each route, Cancel, refused
// writes, a missing management library and a printer that speaks VRY; and each dialog's result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/settings_resource.h"
#include "settings_fixture.h"
#include "tools/settings_dialogs.h"

namespace {

using namespace KvoUiObjectIds;
using settings_test::SettingsMachine;

// Chooses the dialog class to run, and with it the object id and the host setting that the test
// fills in.
enum Dialog { language, autoOff };
// The numbers matter: they go to the fixture's Route as they are.
enum Route { deviceId = 1, library = 2 };
// Each value but pcl changes one thing in the setup. noLibrary is a change to the host's settings,
// not to the printer.
enum Printer { pcl, noLibrary, refusing, vry };

// Rows are filled in by position, so the order of the members is part of the table. The printer
// comes last because it has a default, which lets the ordinary rows leave it out.
struct SettingsCase {
    const char* what;
    Dialog dialog;
    Route route;
    const char* list;
    int printerValue;
    // Used up by dialogs only: the fixture acknowledges a message box by itself, so a row that
    // shows nothing but kNoLink needs no answers.
    std::vector<std::string> answers;
    std::vector<std::string> transcript;
    // What DoModal returns: 1 after OK and 2 after Cancel or the close box. It is also 1 when a
    // write was refused or when no dialog could open, so it does not tell whether anything was
    // set.
    INT_PTR result;
    Printer printer = pcl;
};

// Written as the transcript writes a message box, the text and then the caption. This and kTimes
// have to stand above kCases, whose rows copy them while the file's constants are initialised in
// order.
const std::string kNoLink =
    "message \"The computer is unable to establish two-way communication with the device.\" / P";
const std::string kTimes = "15 mins|1 hour|Never";

// Picks count from zero and the dialog is described again after one: with German selected, "pick
// 1021 1" shows French, and OK sets French's value, 2. Entries are matched by value, not position:
// 1 hour is 4 and Never is 999. A printer value that is not listed or cannot be read leaves the
// first entry selected, and OK then sets that one. Language goes through the library on both
// routes; auto-off sends a job on the device-id route, which is where the 500 ms wait appears.
const SettingsCase kCases[] = {
    {"language: the printer's is selected and the chosen one set", language, library, "ENGLISH,FRENCH,GERMAN", 3,
     {"pick 1021 1", "press 1"},
     {"dialog Control Panel Language: 1021 \"German\" of English|French|German;",
      "dialog Control Panel Language: 1021 \"French\" of English|French|German;",
      "set control-panel language to 2"}, 1},
    {"language: one not listed leaves the first selected, and OK sets that", language, library, "FRENCH,GERMAN",
     5, {"press 1"},
     {"dialog Control Panel Language: 1021 \"French\" of French|German;", "set control-panel language to 2"}, 1},
    {"language: off the library's route still through the library", language, deviceId, "ENGLISH,KANJI", 15,
     {"pick 1021 0", "press 1"},
     {"dialog Control Panel Language: 1021 \"Kanji\" of English|Kanji;",
      "dialog Control Panel Language: 1021 \"English\" of English|Kanji;", "set control-panel language to 1"}, 1},
    {"language: Cancel sets nothing", language, library, "ENGLISH,FRENCH", 1, {"pick 1021 1", "press 2"},
     {"dialog Control Panel Language: 1021 \"English\" of English|French;",
      "dialog Control Panel Language: 1021 \"French\" of English|French;"}, 2},
    {"language: the close box sets nothing", language, library, "ENGLISH,FRENCH", 1, {"close"},
     {"dialog Control Panel Language: 1021 \"English\" of English|French;"}, 2},
    {"language: without the library no dialog", language, library, "ENGLISH", 1, {}, {kNoLink}, 1, noLibrary},
    {"language: without the library on either route", language, deviceId, "ENGLISH", 1, {}, {kNoLink}, 1,
     noLibrary},
    {"language: a refused write shows nothing", language, library, "ENGLISH,FRENCH", 1,
     {"pick 1021 1", "press 1"},
     {"dialog Control Panel Language: 1021 \"English\" of English|French;",
      "dialog Control Panel Language: 1021 \"French\" of English|French;"}, 1, refusing},
    {"language: OK with an empty list sets nothing", language, library, "", 1, {"press 1"},
     {"dialog Control Panel Language: 1021 \"\" of ;"}, 1},
    {"auto-off: the printer's is selected and the chosen one set", autoOff, library, "15MIN,1HOUR,NEVER", 999,
     {"pick 8577 0", "press 1"},
     {"dialog Power Settings: 8577 \"Never\" of " + kTimes + ";",
      "dialog Power Settings: 8577 \"15 mins\" of " + kTimes + ";", "set auto-off time to 1"}, 1},
    {"auto-off: off the library's route one job, and its wait", autoOff, deviceId, "15MIN,1HOUR,NEVER", 1,
     {"pick 8577 2", "press 1"},
     {"dialog Power Settings: 8577 \"15 mins\" of " + kTimes + ";",
      "dialog Power Settings: 8577 \"Never\" of " + kTimes + ";", "set auto-off time to 999", "1 x 500 ms"}, 1},
    {"auto-off: one not listed leaves the first selected", autoOff, library, "1HOUR,NEVER", 2, {"press 1"},
     {"dialog Power Settings: 8577 \"1 hour\" of 1 hour|Never;", "set auto-off time to 4"}, 1},
    {"auto-off: without the library off its route the dialog opens and OK sends the job", autoOff, deviceId,
     "15MIN,1HOUR,NEVER", 999, {"pick 8577 1", "press 1"},
     {"dialog Power Settings: 8577 \"15 mins\" of " + kTimes + ";",
      "dialog Power Settings: 8577 \"1 hour\" of " + kTimes + ";", "set auto-off time to 4", "1 x 500 ms"}, 1,
     noLibrary},
    {"auto-off: without the library on its route no dialog", autoOff, library, "15MIN", 1, {}, {kNoLink}, 1,
     noLibrary},
    {"auto-off: Cancel sets nothing", autoOff, deviceId, "15MIN,NEVER", 1, {"pick 8577 1", "press 2"},
     {"dialog Power Settings: 8577 \"15 mins\" of 15 mins|Never;",
      "dialog Power Settings: 8577 \"Never\" of 15 mins|Never;"}, 2},
    {"auto-off: a refused job shows nothing", autoOff, deviceId, "15MIN,NEVER", 1, {"press 1"},
     {"dialog Power Settings: 8577 \"15 mins\" of 15 mins|Never;",
      "refused a request for auto-off time: wrong value type", "1 x 500 ms"}, 1, refusing},
    {"auto-off: a refused write through the library shows nothing", autoOff, library, "15MIN,NEVER", 1,
     {"press 1"}, {"dialog Power Settings: 8577 \"15 mins\" of 15 mins|Never;"}, 1, refusing},
    {"auto-off: a VRY printer off the library's route gets nothing", autoOff, deviceId, "15MIN,NEVER", 999,
     {"press 1"}, {"dialog Power Settings: 8577 \"Never\" of 15 mins|Never;", kNoLink}, 1, vry},
    {"auto-off: a VRY printer through the library", autoOff, library, "15MIN,NEVER", 999, {"pick 8577 0", "press 1"},
     {"dialog Power Settings: 8577 \"Never\" of 15 mins|Never;",
      "dialog Power Settings: 8577 \"15 mins\" of 15 mins|Never;", "set auto-off time to 1"}, 1, vry},
    {"auto-off: OK with an empty list sets nothing", autoOff, deviceId, "", 1, {"press 1"},
     {"dialog Power Settings: 8577 \"\" of ;"}, 1},
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.what; }

// The dialog set up with its list, as the page's action sets it up, and run.
INT_PTR RunDialog(SettingsMachine& m, Dialog dialog) {
    CStringArray names;
    if (dialog == language) {
        // The section name has to be the one the test stores the list under, or the dialog would
        // find no languages.
        CControlPanelLangDlg d(IDD_CONTROL_PANEL_LANGUAGE, &m.host, "CONTROLPANELLANG", nullptr);
        // Fills the names that the combo box is given next, so the two calls cannot change places.
        d.LoadSupportedLanguages(&names);
        d.AddComboBox(IDC_LANGUAGE_LIST, names);
        // Shown as the caption, and so part of the expected "dialog Control Panel Language:"
        // lines.
        d.title = "Control Panel Language";
        return d.DoModal();
    }
    // Same steps as for the language, with the times read from the POWERSETTINGS section.
    CPowerSettingsDlg d(IDD_POWER_SETTINGS, &m.host, "POWERSETTINGS", nullptr);
    d.LoadAutoOffTimes(&names);
    d.AddComboBox(IDC_AUTO_OFF_LIST, names);
    d.title = "Power Settings";
    return d.DoModal();
}

class SettingsDialogs : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsDialogs, ShowThePrintersValueAndSetTheChosenOne) {
    const SettingsCase& c = GetParam();
    SettingsMachine m;
    m.Route(c.route);
    const KvoOid oid = c.dialog == language ? OID_CONTROL_PANEL_LANGUAGE : OID_AUTO_OFF_TIME;
    // The list is the host's setting, separate from the value the printer holds; that is how a row
    // can have a printer value its list does not offer.
    m.host.set(c.dialog == language ? "CONTROLPANELLANG" : "POWERSETTINGS",
               c.dialog == language ? "SupportedLanguages" : "AutoOffTime", c.list);
    m.PrinterValue(oid, c.printerValue);
    // Names a library that cannot be loaded, which stands for a computer without the management
    // library.
    if (c.printer == noLibrary) m.host.set("Device", "KVOLibrary", "kvolink99.dll");
    // Has to follow PrinterValue: it defines the object anew as a signed number holding 0, in
    // place of the value stored above. The refusing rows accordingly expect the first entry to be
    // selected.
    if (c.printer == refusing) m.RefuseWrites(oid);
    if (c.printer == vry) m.SpeakVry();
    // Has to come before the dialog runs, since it puts the answering person in place, and before
    // Transcript, which reads from that person.
    m.Answer(c.answers);
    EXPECT_EQ(RunDialog(m, c.dialog), c.result);
    // Transcript collects once more what happened after the last question, such as the "set" line
    // that follows OK. At each collection the printer's lines go in before the count of waits, so
    // "1 x 500 ms" after a "set" line does not mean that the wait came later.
    EXPECT_EQ(m.Transcript(), c.transcript);
    // Catches what the simulated user reports as failures, which the transcript does not show.
    EXPECT_TRUE(m.failures.empty()) << ::testing::PrintToString(m.failures);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsDialogs, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SettingsCase>& test) {
                             std::string name;
                             // Colons, commas and spaces all turn into underscores, so "language:
                             // Cancel sets nothing" becomes language__Cancel_sets_nothing.
                             // Descriptions that differ only in punctuation would collide.
                             for (const char* p = test.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
