// The cleaning flow as one table: the settings, the ending of each dialog and the route give the
// dialogs the person sees, the cleaning requests, the pauses and the result pages, and the
// messages that end a cleaning.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "machine/faults.h"
#include "plugin/constant_tables.h"
#include "service_fixture.h"
#include "tools/ves.h"

namespace {

using devtest::DeviceMachine;
using tools_test::ServiceMachine;

const FeatureInfo kClean{5, "CLEAN", 6505, 0};

// Chooses the service under test: CVes4 for printheads, CVes2 for cartridges.
enum Kind { printheads, cartridges };
// The numbers are handed to the machine's Route as they stand. Under `deviceId` the PCL printer's
// cleaning requests go out as print jobs, each after a short wait; the VRY printer shows no such
// wait.
enum Route { library = 2, deviceId = 1 };
// The states `givePens` can put the printer in. `fit` changes nothing, so it cannot bring a
// printer back from another state.
enum Pens { fit, none, outOfInk, noList, noLink, switchedOff };

// One row of the table: what is set up, what the person answers and what must come of it. Rows are
// filled in by position, so a new field belongs at the end with a default, and a row that needs a
// late field has to spell out the ones before it.
struct CleanCase {
    // Serves as the row's printed description and, with its punctuation replaced, as the test's
    // name, so it must be unique in the table.
    const char* what;
    Kind kind;
    Route route;
    // A value that starts with "<module>" has that mark replaced by the path of the test's print
    // data module. Such a setting must come first in the list, because the page check looks only
    // at the first one.
    std::vector<std::pair<std::string, std::string>> settings;  // [CleanService]
    // One answer for each dialog, in order; message boxes need none. A row may hold more answers
    // than dialogs, as the refused ones do, so that a dialog wrongly shown would be answered and
    // turn up in the transcript.
    std::vector<std::string> answers;
    std::vector<std::string> transcript;
    // Compared for printheads only. CleanCartridges returns nothing, so the value in a cartridge
    // row has no effect.
    bool result = true;  // the printhead cleaning's answer
    Pens pens = fit;
    int portType = 2;
    // Besides the call, its target and the error, the last two numbers say how many calls pass
    // first and how many then fail: 1, 1 refuses just the second request, which is the
    // intermediate stage. A final 0 sets no limit.
    machine::Fault refusal{};  // none when its call is empty
    const char* printer = sim::kPclInkjet;
    // Dialogs are counted from 1, so the default 0 matches none and the printer stays as it was.
    std::size_t changeAt = 0;  // the printer becomes `later` while this dialog (from 1) is up
    Pens later = fit;
};

// The action button has the same ID in each dialog, whatever its label says, so a single step
// starts, continues or repeats a cleaning.
const std::string kAct = "press 8593";
// Also the answer for Done, which shares the ID of Cancel.
const std::string kCancel = "press 2";

// The dialogs of a printhead and of a cartridge cleaning.
const std::string kHeadsStart = "dialog Cle&an|&Cancel: 3652 3654 5527";
// Each text holds the labels of the two buttons and then the IDs listed for the dialog. The
// printhead dialogs end in 5527 and the cartridge ones do not, which tells the two flows apart in
// a transcript.
const std::string kHeadsSecond = "dialog &Intermediate Clean|&Done: 3657 3658 3659 5527";
const std::string kHeadsThird = "dialog &Advanced Clean|&Done: 3657 3658 3743 5527";
// The third dialog when CleanTwice is set: it offers to start over where kHeadsThird offers the
// advanced stage.
const std::string kHeadsAgain = "dialog &Clean Again|&Done: 3657 3658 3663 5527";
const std::string kHeadsFourth = "dialog &Clean Again|&Done: 3671 3658 3662 5527";
const std::string kCartsStart = "dialog Cle&an|&Cancel: 3653 3655";
const std::string kCartsSecond = "dialog &Intermediate Clean|&Done: 3657 3658 3659";
const std::string kCartsThird = "dialog &Prime|&Done: 3657 3658 3665";
const std::string kCartsFourth = "dialog &Clean Again|&Done: 3671 3658 3663";
// The same text as kCartsStart, but expected for printheads too: with CleanOnce both kinds show
// this dialog.
const std::string kOnce = "dialog Cle&an|&Cancel: 3653 3655";
// A page of print data and a metafile page leave different lines, so a transcript shows which kind
// of result page was sent.
const std::string kPage = "printed a page";
const std::string kPicture = "printed a picture";
// The pause in milliseconds when CleanPause is not set. Rows that set it write their own: 12000 as
// given, nothing for -1, and 300000 for anything beyond that limit.
const std::string kPause = "wait 30000";
const std::string kJob = "wait 500";  // before each request sent as a job
// The two messages that end a cleaning: the first when the pens are missing or out of ink, the
// second when the printer cannot be reached or refuses a request or page.
const std::string kNoCartridges =
    "message \"No print cartridges have been detected.\" / Clean the Print Cartridge(s). [48]";
const std::string kNoLink =
    "message \"The computer is unable to establish two-way communication with the device.\" / P [0]";

// A full stage reads as dialog, request, pause and page, and the next dialog follows. The levels
// run 3, 1, 2, not upwards. In the first row three presses of the action button run three stages
// and the cancel answers the fourth dialog. Where a stage fails, the transcript stops at the
// message, which shows that no later pause, page or dialog came. The CleanOnce row that also sets
// CleanTwice shows that CleanOnce wins.
const CleanCase kCases[] = {
    {"printheads through all three stages",
     printheads, library, {}, {kAct, kAct, kAct, kCancel},
     {kHeadsStart, "cleaned level 3", kPause, kPage, kHeadsSecond, "cleaned level 1", kPause, kPage,
      kHeadsThird, "cleaned level 2", kPause, kPage, kHeadsFourth}},
    {"printheads off the library's route send the clean-level jobs",
     printheads, deviceId, {}, {kAct, kAct, kAct, kCancel},
     {kHeadsStart, kJob, "cleaned level 3", kPause, kPage, kHeadsSecond, kJob, "cleaned level 1", kPause, kPage,
      kHeadsThird, kJob, "cleaned level 2", kPause, kPage, kHeadsFourth}},
    {"cartridges through cleaning, intermediate cleaning and priming",
     cartridges, library, {}, {kAct, kAct, kAct, kCancel},
     {kCartsStart, "cleaned level 3", kPause, kPage, kCartsSecond, "cleaned level 1", kPause, kPage,
      kCartsThird, "cleaned level 2", kPause, kPage, kCartsFourth}},
    {"cartridges off the library's route",
     cartridges, deviceId, {}, {kAct, kCancel},
     {kCartsStart, kJob, "cleaned level 3", kPause, kPage, kCartsSecond}},
    {"done after the first stage",
     printheads, library, {}, {kAct, "press 2"},
     {kHeadsStart, "cleaned level 3", kPause, kPage, kHeadsSecond}},
    {"cancel on the first dialog does nothing",
     printheads, library, {}, {kCancel}, {kHeadsStart}, false},
    {"escape is cancel",
     cartridges, library, {}, {"escape"}, {kCartsStart}, false},
    {"clean again on the fourth dialog starts over",
     printheads, library, {}, {kAct, kAct, kAct, kAct, kCancel},
     {kHeadsStart, "cleaned level 3", kPause, kPage, kHeadsSecond, "cleaned level 1", kPause, kPage,
      kHeadsThird, "cleaned level 2", kPause, kPage, kHeadsFourth, kHeadsStart}},
    {"CleanTwice: the third dialog cleans again from the start, never a third stage",
     printheads, library, {{"CleanTwice", "1"}}, {kAct, kAct, kAct, kCancel},
     {kHeadsStart, "cleaned level 3", kPause, kPage, kHeadsSecond, "cleaned level 1", kPause, kPage,
      kHeadsAgain, kHeadsStart}},
    {"CleanTwice for cartridges",
     cartridges, library, {{"CleanTwice", "1"}}, {kAct, kAct, kCancel},
     {kCartsStart, "cleaned level 3", kPause, kPage, kCartsSecond, "cleaned level 1", kPause, kPage,
      "dialog &Clean Again|&Done: 3657 3658 3663"}},
    {"CleanOnce: one dialog, one request, no pause, no page",
     printheads, library, {{"CleanOnce", "1"}, {"CleanTwice", "1"}}, {kAct}, {kOnce, "cleaned level 3"}},
    {"CleanOnce off the library's route",
     printheads, deviceId, {{"CleanOnce", "1"}}, {kAct}, {kOnce, kJob, "cleaned level 3"}},
    {"CleanOnce for cartridges checks nothing: a printer without pens is still cleaned",
     cartridges, library, {{"CleanOnce", "1"}}, {kAct}, {kOnce, "cleaned level 3"}, true, none},
    {"CleanOnce for printheads checks them",
     printheads, library, {{"CleanOnce", "1"}}, {kAct}, {kOnce, kNoCartridges}, false, none},
    {"InternalEmbeddedPage: the stages pause, the printer prints its own page",
     printheads, library, {{"InternalEmbeddedPage", "1"}}, {kAct, kAct, kCancel},
     {kHeadsStart, "cleaned level 3", kPause, kHeadsSecond, "cleaned level 1", kPause, kHeadsThird}},
    {"a refused first stage is told and ends the cleaning: no pause, no page, no dialog that says one prints",
     printheads, library, {}, {kAct, kAct, kCancel}, {kHeadsStart, kNoLink}, false, fit, 2,
     {"KvoSetObject", "", 5, 0, 1}},
    {"a refused first job likewise",
     cartridges, deviceId, {}, {kAct, kCancel}, {kCartsStart, kJob, kNoLink}, true, fit, 2,
     {"WritePrinter", "", 5, 0, 1}},
    {"a refused intermediate stage ends the cleaning after the first",
     printheads, library, {}, {kAct, kAct, kCancel},
     {kHeadsStart, "cleaned level 3", kPause, kPage, kHeadsSecond, kNoLink}, false, fit, 2,
     {"KvoSetObject", "", 5, 1, 1}},
    {"a result page that cannot be sent is told and ends the cleaning",
     printheads, library, {}, {kAct, kCancel}, {kHeadsStart, "cleaned level 3", kPause, kNoLink}, true, fit, 2,
     {"WritePrinter", "", 5, 0, 0}},
    {"CleanOnce: a refused request is told",
     printheads, library, {{"CleanOnce", "1"}}, {kAct}, {kOnce, kNoLink}, false, fit, 2,
     {"KvoSetObject", "", 5, 0, 1}},
    {"a VRY printer off the library's route is cleaned in VRY and gets the metafile result page",
     printheads, deviceId, {}, {kAct, kAct, kAct, kCancel},
     {kHeadsStart, "cleaned level 3", kPause, kPicture, kHeadsSecond, "cleaned level 1", kPause, kPicture,
      kHeadsThird, "cleaned level 2", kPause, kPicture, kHeadsFourth}, true, fit, 2, {}, sim::kVryInkjet},
    {"a VRY printer through the library gets the metafile result page too",
     cartridges, library, {}, {kAct, kCancel}, {kCartsStart, "cleaned level 3", kPause, kPicture, kCartsSecond},
     true, fit, 2, {}, sim::kVryInkjet},
    {"CleanPause sets the pause",
     printheads, library, {{"CleanPause", "12000"}}, {kAct, kCancel},
     {kHeadsStart, "cleaned level 3", "wait 12000", kPage, kHeadsSecond}},
    {"a negative CleanPause is no pause",
     printheads, library, {{"CleanPause", "-1"}}, {kAct, kCancel}, {kHeadsStart, "cleaned level 3", kPage, kHeadsSecond}},
    {"a CleanPause beyond five minutes is five minutes",
     printheads, library, {{"CleanPause", "99999999"}}, {kAct, kCancel},
     {kHeadsStart, "cleaned level 3", "wait 300000", kPage, kHeadsSecond}},
    {"CleanPCL names a metafile page of the plug-in",
     cartridges, library, {{"CleanPCL", "1043"}}, {kAct, kCancel},
     {kCartsStart, "cleaned level 3", kPause, kPicture, kCartsSecond}},
    {"printheads: CleanPCL names print data in a module of its own",
     printheads, library, {{"CleanPCL", "<module>,7"}}, {kAct, kCancel},
     {kHeadsStart, "cleaned level 3", kPause, kPage, kHeadsSecond}},
    {"cartridges read CleanPCL as a number only: a module reference names no print data, which is told",
     cartridges, library, {{"CleanPCL", "<module>,7"}}, {kAct, kCancel},
     {kCartsStart, "cleaned level 3", kPause, kNoLink}},
    {"printheads out of ink",
     printheads, library, {}, {kAct}, {kHeadsStart, kNoCartridges}, false, outOfInk},
    {"cartridges: a printer without pens",
     cartridges, library, {}, {kAct}, {kCartsStart, kNoCartridges}, true, none},
    {"cartridges: a printer that gives no pen list has no two-way link",
     cartridges, deviceId, {}, {kAct}, {kCartsStart, kNoLink}, true, noList},
    {"printheads: no two-way link",
     printheads, library, {}, {kAct}, {kHeadsStart, kNoLink}, false, noLink},
    // The printheads are checked again before the intermediate and the advanced stage; the
    // cartridges only before the first.
    {"printheads out of ink after the first stage get no intermediate cleaning",
     printheads, library, {}, {kAct, kAct}, {kHeadsStart, "cleaned level 3", kPause, kPage, kHeadsSecond, kNoCartridges},
     true, fit, 2, {}, sim::kPclInkjet, 2, outOfInk},
    {"printheads out of ink after the intermediate stage get no advanced cleaning",
     printheads, library, {}, {kAct, kAct, kAct},
     {kHeadsStart, "cleaned level 3", kPause, kPage, kHeadsSecond, "cleaned level 1", kPause, kPage, kHeadsThird,
      kNoCartridges}, true, fit, 2, {}, sim::kPclInkjet, 3, outOfInk},
    {"printheads switched off after the first stage get no intermediate cleaning",
     printheads, library, {}, {kAct, kAct}, {kHeadsStart, "cleaned level 3", kPause, kPage, kHeadsSecond, kNoLink},
     true, fit, 2, {}, sim::kPclInkjet, 2, switchedOff},
    {"printheads switched off after the intermediate stage get no advanced cleaning",
     printheads, library, {}, {kAct, kAct, kAct},
     {kHeadsStart, "cleaned level 3", kPause, kPage, kHeadsSecond, "cleaned level 1", kPause, kPage, kHeadsThird,
      kNoLink}, true, fit, 2, {}, sim::kPclInkjet, 3, switchedOff},
    {"cartridges out of ink after the first stage are primed all the same",
     cartridges, library, {}, {kAct, kAct, kAct, kCancel},
     {kCartsStart, "cleaned level 3", kPause, kPage, kCartsSecond, "cleaned level 1", kPause, kPage, kCartsThird,
      "cleaned level 2", kPause, kPage, kCartsFourth}, true, fit, 2, {}, sim::kPclInkjet, 2, outOfInk},
    {"cartridges over the WIDCOMM Bluetooth stack: no pens is no reason to stop",
     cartridges, library, {}, {kAct, kCancel}, {kCartsStart, "cleaned level 3", kPause, kPage, kCartsSecond},
     true, none, 5},
};

// A module of print data as a configuration names it, beside the test program.
std::string ConfiguredModule() {
    // Resolved from the running program and not from the current directory, so the module is found
    // wherever the tests are started.
    return (std::filesystem::canonical("/proc/self/exe").parent_path() / "tools_print_data_configured.rsc").string();
}

// GoogleTest finds this function by the parameter's type and uses it in its messages; without it a
// failing row would be shown as raw bytes.
void PrintTo(const CleanCase& c, std::ostream* out) { *out << c.what; }

// Holds no state of its own: each row builds its machine inside the test body, so nothing passes
// from one row to another.
class CleaningFlow : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleaningFlow, DialogsRequestsPausesAndPages) {
    const CleanCase& c = GetParam();
    ServiceMachine m(false, c.printer);
    m.Route(c.route);
    m.host.portType = c.portType;
    m.host.set("PRINTHEADHEALTH", "NumOfPrintheads", "2");
    m.host.set("CLEAN", "EMFPrintQuality", "75");
    // The pair is copied because the value may be rewritten below, while the table itself is
    // constant.
    for (auto [key, value] : c.settings) {
        // The mark is 8 characters long and only it is replaced, so "<module>,7" becomes the
        // module's path followed by ",7".
        if (value.rfind("<module>", 0) == 0) value.replace(0, 8, ConfiguredModule());
        m.host.set("CleanService", key, value);
    }
    // Used for the state at the start and again for the change in the middle of a cleaning, which
    // is why it works on the running machine and not on its construction.
    const auto givePens = [&m](Pens pens) {
        // This device ID has maker, model and command set but no entry for pens: the printer still
        // answers, yet gives no list to check.
        if (pens == noList) m.printer->set_device_id_text("MFG:Torvane;MDL:Torvane Inkjet 5100;CMD:PCL;");
        // Each attempt to open the library's connection fails from here on, as the fault has no
        // limit.
        if (pens == noLink) m.devices.Faults().fail({"KvoOpen", "", 5, 0, 0});
        if (pens == switchedOff) DeviceMachine::Printers().set_absent("P", true);
        if (pens == none || pens == outOfInk) {
            m.printer->update([&](sim::PrinterState& state) {
                // For `none` the list is emptied first, so the loop below has nothing to mark; for
                // `outOfInk` every pen stays in the list and gets the new status.
                if (pens == none) state.pens.clear();
                for (auto& pen : state.pens) pen.status = 4;
            });
        }
    };
    // Set before the service is created, so its first check already meets this state.
    givePens(c.pens);
    if (!c.refusal.call.empty()) m.devices.Faults().fail(c.refusal);
    // The change happens while the dialog is up, before its answer takes effect. With changeAt 2
    // the first stage runs on a printer in order, and the check that follows the press in the
    // second dialog is the first to meet the new state.
    m.Answer(c.answers).whileShown = [&](std::size_t dialog) {
        if (dialog == c.changeAt) givePens(c.later);
    };

    if (c.kind == printheads) {
        CVes4 service(7102, &m.host, kClean, nullptr);
        EXPECT_EQ(service.CleanPrintheads(), c.result);
    } else {
        CVes2 service(7102, &m.host, kClean, nullptr);
        service.CleanCartridges();  // answers nothing: the transcript says what it did
    }
    // The whole transcript is compared, so an extra dialog, wait or page fails the row just as a
    // missing one does, and so does a changed order.
    EXPECT_EQ(m.Transcript(), c.transcript);
    // Both kinds of print data appear in the transcript as the same "printed a page", so the last
    // page's content is searched for the configured module's text. It must be there in the
    // printhead row that names the module and absent from the others; rows that printed nothing
    // are passed over.
    if (const auto pages = m.printer->pages(); !pages.empty()) {
        const auto& page = pages.back();
        const bool configured = std::string(page.begin(), page.end()).find("configured PCL page") != std::string::npos;
        EXPECT_EQ(configured, c.kind == printheads && !c.settings.empty() && c.settings[0].second.rfind("<module>", 0) == 0);
    }
    // Problems the machine noted while answering are listed in the message, since the transcript
    // comparison alone would not show them.
    EXPECT_TRUE(m.failures.empty()) << ::testing::PrintToString(m.failures);
    // Requests and pages must also be well formed from the printer's side, so none of its log
    // lines may report malformed input.
    for (const std::string& line : m.printer->log()) EXPECT_EQ(line.find("malformed"), std::string::npos) << line;
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique. "CleanOnce: one dialog" becomes "CleanOnce__one_dialog", so two descriptions that differ
// in punctuation alone would clash.
INSTANTIATE_TEST_SUITE_P(Table, CleaningFlow, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CleanCase>& test) {
                             std::string name;
                             // The cast matters because std::isalnum is undefined for negative
                             // values, which a plain char outside ASCII can have.
                             for (const char* p = test.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
