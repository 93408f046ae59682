// The page services as one table: which dialog the person sees (caption, buttons, lines), what
// reaches the printer on each route, and the messages that end a service; then the printhead
// page of the alignment and calibration features.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/faults.h"
#include "plugin/constant_tables.h"
#include "service_fixture.h"
#include "tools/service_actions.h"
#include "tools/ves.h"

namespace {

using tools_test::ServiceMachine;

// Runs the page services from their entry functions and compares all that the person and the
// printer saw. A PageCase names the service, the route, the printer's condition and the person's
// answers; the test builds a ServiceMachine from it, puts settings and faults in place, and only
// then calls the service, which returns when its dialogs are done. The transcript holds dialogs,
// messages, waits and printed pages in one order, so it also fixes what comes before what. It
// cannot tell whether a page is still visible behind a message, so the last test watches the
// window itself.
const FeatureInfo kPqDiag{9, "PQDIAG", 6509, 0};
const FeatureInfo kConfig{8, "CONFIG", 6508, 0};
const FeatureInfo kNetworkConfig{17, "NETWORKCONFIG", 8578, 0};
const FeatureInfo kAlign{4, "ALIGN", 6504, 0};
const FeatureInfo kColorCal{6, "COLORCAL", 6506, 0};
const FeatureInfo kLinefeed{7, "LINEFEEDCAL", 6507, 0};

// Selects the entry function in the test's switch. The networkConfig cases have neither answers
// nor captions, because that service prints without asking.
enum Service { pqDiag, config, networkConfig, wireless, alignPage, colorPage, linefeedPage };
// The values are written out because they are passed to ServiceMachine::Route as numbers.
enum Route { library = 2, deviceId = 1 };
// Apart from fit, each value stands for one change made before the service starts: outOfInk and
// noPens alter the simulated printer's state, the other four set up a failing call.
enum Printer { fit, outOfInk, noPens, penQueryLost, noLink, refusing, failingJobs };

// The members from printer on have defaults, so a plain row ends after its captions. A row that
// needs a later member must spell out those before it, as the VRY rows do with "fit, false, {}"
// ahead of the kind.
struct PageCase {
    const char* what;
    Service service;
    Route route;
    // Dialogs use these up and message boxes do not: the alignment case that stays open has two
    // answers for its two dialogs, with a message between them.
    std::vector<std::string> answers;
    std::vector<std::string> transcript;
    std::vector<std::string> captions;  // of the dialogs, in order
    Printer printer = fit;
    bool network = false;
    // Applied after the test's own default of two printheads, so a case can replace that number.
    std::vector<std::pair<std::string, std::string>> settings{};  // section.key = value
    const char* kind = sim::kPclInkjet;
};

// The print button of the diagnostic, configuration and wireless dialogs. The printhead pages have
// other numbers: 7420 prints, 7421 aligns or calibrates, 7422 cancels.
const std::string kAct = "press 8593";
// The wait that the transcript shows when a page goes out as a print job. Off the library's route,
// Align and the wireless page are expected without it, as is the VRY configuration page, so those
// do not go the way of a job.
const std::string kJob = "wait 500";
// A message line reads text, then caption, then the box type in brackets. The network page's
// variant below differs in its caption alone.
const std::string kNoLink =
    "message \"The computer is unable to establish two-way communication with the device.\" / P [0]";
const std::string kNoLinkNet =
    "message \"The computer is unable to establish two-way communication with the device.\" / N [0]";
// Most callers pass the service's own title and 48; the wireless page is the exception, with the
// caption "P" and type 0.
std::string NoCartridges(const std::string& caption, int type) {
    return "message \"No print cartridges have been detected.\" / " + caption + " [" + std::to_string(type) + "]";
}
// The titles serve twice, as a dialog's caption and as the caption of the message that follows it.
// Like the other strings here they must be defined before the table that copies them.
const std::string kDiagTitle = "Print a PQ (Print Quality) Diagnostic Page";
const std::string kSelfTestTitle = "Print a Self Test Diagnostic Page";
const std::string kConfigTitle = "Print a Configuration Page";
const std::string kWirelessTitle = "Print a Wireless Test Page.";
const std::string kDiagDialog = "dialog &Print|&Cancel: 7527";
const std::string kAlignDialog = "dialog &Print|&Align|&Cancel: 7511 7512 7513";

// The number of printheads chooses the configuration page's wording: "0" gives kConfigTitle with
// 7531 7532, while the default "2" and even "-1" give kSelfTestTitle with 7604 7605. A missing
// two-way link shows at different moments: the diagnostic service tells of it and opens no dialog,
// whereas the alignment page opens, tells of it after the button and stays for another answer. A
// refused request or a failed job gives the same message, but the service then ends.
const PageCase kCases[] = {
    {"diagnostic page", pqDiag, library, {kAct},
     {kDiagDialog, "printed print-quality diagnostic page"}, {kDiagTitle}},
    {"diagnostic page off the library's route is a service-request job", pqDiag, deviceId, {kAct},
     {kDiagDialog, kJob, "printed print-quality diagnostic page"}, {kDiagTitle}},
    {"diagnostic page cancelled", pqDiag, library, {"press 2"}, {kDiagDialog}, {kDiagTitle}},
    {"diagnostic page without a two-way link shows no dialog", pqDiag, library, {}, {kNoLink}, {}, noLink},
    {"diagnostic page on a printer out of ink", pqDiag, library, {kAct},
     {kDiagDialog, NoCartridges(kDiagTitle, 48)}, {kDiagTitle}, outOfInk},
    {"self-test page of a printhead printer", config, library, {kAct},
     {"dialog &Print|&Cancel: 7604 7605", "printed configuration page"}, {kSelfTestTitle}},
    {"configuration page", config, deviceId, {kAct},
     {"dialog &Print|&Cancel: 7531 7532", kJob, "printed configuration page"}, {kConfigTitle}, fit, false,
     {{"PRINTHEADHEALTH.NumOfPrintheads", "0"}}},
    {"self-test wording for any number of printheads but 0", config, library, {"escape"},
     {"dialog &Print|&Cancel: 7604 7605"}, {kSelfTestTitle}, fit, false,
     {{"PRINTHEADHEALTH.NumOfPrintheads", "-1"}}},
    {"configuration page on a printer out of ink", config, library, {kAct},
     {"dialog &Print|&Cancel: 7604 7605", NoCartridges(kSelfTestTitle, 48)}, {kSelfTestTitle}, outOfInk},
    {"network configuration page", networkConfig, library, {},
     {"printed network configuration page"}, {}, fit, true},
    {"network configuration page off the library's route", networkConfig, deviceId, {},
     {kJob, "printed network configuration page"}, {}, fit, true},
    {"network configuration page of a printer without pens", networkConfig, library, {},
     {NoCartridges("Print Network Configuration page", 48)}, {}, noPens, true},
    {"network configuration page whose pen query lost the connection: only a printer without pens stops it", networkConfig,
     library, {}, {"printed network configuration page"}, {}, penQueryLost, true},
    {"network configuration page refused", networkConfig, library, {}, {kNoLinkNet}, {}, refusing, true},
    {"wireless test page", wireless, library, {kAct},
     {"dialog &Print Page|&Cancel: 5522 5523", "printed wireless test page"}, {kWirelessTitle}},
    {"wireless test page off the library's route", wireless, deviceId, {kAct},
     {"dialog &Print Page|&Cancel: 5522 5523", "printed wireless test page"}, {kWirelessTitle}},
    {"wireless test page with a configured title", wireless, library, {"close"},
     {"dialog &Print Page|&Cancel: 5522 5523"}, {"Wireless check"}, fit, false,
     {{"WirelessNetworkTestPageService.ServiceName", "Wireless check"}}},
    {"wireless test page on a printer out of ink", wireless, library, {kAct},
     {"dialog &Print Page|&Cancel: 5522 5523", NoCartridges("P", 0)}, {kWirelessTitle}, outOfInk},
    {"alignment page: Align", alignPage, library, {"press 7421"},
     {kAlignDialog, "printed alignment page"}, {"Align the Printheads"}},
    {"alignment page: Print off the library's route", alignPage, deviceId, {"press 7420"},
     {kAlignDialog, kJob, "printed print-quality diagnostic page"}, {"Align the Printheads"}},
    {"alignment page: Align off the library's route", alignPage, deviceId, {"press 7421"},
     {kAlignDialog, "printed alignment page"}, {"Align the Printheads"}},
    {"alignment page: Cancel", alignPage, library, {"press 7422"}, {kAlignDialog}, {"Align the Printheads"}},
    {"alignment page without a two-way link stays open", alignPage, library, {"press 7421", "press 7422"},
     {kAlignDialog, kNoLink, kAlignDialog}, {"Align the Printheads", "Align the Printheads"}, noLink},
    {"alignment page on a printer out of ink closes, then tells", alignPage, library, {"press 7421"},
     {kAlignDialog, NoCartridges("Align the Printheads", 48)}, {"Align the Printheads"}, outOfInk},
    {"colour calibration page", colorPage, library, {"press 7421"},
     {"dialog Calibr&ate|&Cancel: 7519 7520", "printed colour calibration page"}, {"Calibrate Color"}},
    {"linefeed calibration page", linefeedPage, library, {"press 7421"},
     {"dialog &Print|Calibr&ate|&Cancel: 7523 7524 7525", "calibrated the linefeed"}, {"Calibrate Linefeed"}},
    {"linefeed calibration off the library's route", linefeedPage, deviceId, {"press 7421"},
     {"dialog &Print|Calibr&ate|&Cancel: 7523 7524 7525", kJob, "calibrated the linefeed"},
     {"Calibrate Linefeed"}},
    // A request or job that failed is told and ends the service.
    {"diagnostic page refused", pqDiag, library, {kAct}, {kDiagDialog, kNoLink}, {kDiagTitle}, refusing},
    {"diagnostic page whose job failed", pqDiag, deviceId, {kAct}, {kDiagDialog, kJob, kNoLink}, {kDiagTitle},
     failingJobs},
    {"configuration page refused", config, library, {kAct}, {"dialog &Print|&Cancel: 7604 7605", kNoLink},
     {kSelfTestTitle}, refusing},
    {"configuration page whose job failed", config, deviceId, {kAct},
     {"dialog &Print|&Cancel: 7604 7605", kJob, kNoLink}, {kSelfTestTitle}, failingJobs},
    {"network configuration page whose job failed", networkConfig, deviceId, {}, {kJob, kNoLinkNet}, {},
     failingJobs, true},
    {"wireless test page refused", wireless, library, {kAct}, {"dialog &Print Page|&Cancel: 5522 5523", kNoLink},
     {kWirelessTitle}, refusing},
    {"alignment page: Align refused closes the page, then tells", alignPage, library, {"press 7421"},
     {kAlignDialog, kNoLink}, {"Align the Printheads"}, refusing},
    {"alignment page: Print whose job failed", alignPage, deviceId, {"press 7420"}, {kAlignDialog, kJob, kNoLink},
     {"Align the Printheads"}, failingJobs},
    {"colour calibration page refused", colorPage, library, {"press 7421"},
     {"dialog Calibr&ate|&Cancel: 7519 7520", kNoLink}, {"Calibrate Color"}, refusing},
    {"linefeed calibration refused", linefeedPage, library, {"press 7421"},
     {"dialog &Print|Calibr&ate|&Cancel: 7523 7524 7525", kNoLink}, {"Calibrate Linefeed"}, refusing},
    // A printer that speaks VRY, off the library's route: its VRY operations, and for the pages
    // that have no VRY form the two-way failure message with nothing sent.
    {"VRY: configuration page", config, deviceId, {kAct},
     {"dialog &Print|&Cancel: 7604 7605", "printed configuration page"}, {kSelfTestTitle}, fit, false, {},
     sim::kVryInkjet},
    {"VRY: diagnostic page has no VRY form", pqDiag, deviceId, {kAct}, {kDiagDialog, kNoLink}, {kDiagTitle}, fit,
     false, {}, sim::kVryInkjet},
    {"VRY: network configuration page has no VRY form", networkConfig, deviceId, {}, {kNoLinkNet}, {}, fit, true,
     {}, sim::kVryInkjet},
    {"VRY: wireless test page has no VRY form", wireless, deviceId, {kAct},
     {"dialog &Print Page|&Cancel: 5522 5523", kNoLink}, {kWirelessTitle}, fit, false, {}, sim::kVryInkjet},
    {"VRY: alignment page", alignPage, deviceId, {"press 7421"}, {kAlignDialog, "printed alignment page"},
     {"Align the Printheads"}, fit, false, {}, sim::kVryInkjet},
    {"VRY: the alignment page's Print has no VRY form", alignPage, deviceId, {"press 7420"}, {kAlignDialog, kNoLink},
     {"Align the Printheads"}, fit, false, {}, sim::kVryInkjet},
    {"VRY: colour calibration page has no VRY form", colorPage, deviceId, {"press 7421"},
     {"dialog Calibr&ate|&Cancel: 7519 7520", kNoLink}, {"Calibrate Color"}, fit, false, {}, sim::kVryInkjet},
    {"VRY: linefeed calibration has no VRY form", linefeedPage, deviceId, {"press 7421"},
     {"dialog &Print|Calibr&ate|&Cancel: 7523 7524 7525", kNoLink}, {"Calibrate Linefeed"}, fit, false, {},
     sim::kVryInkjet},
};

// Puts the case's own words into a failure report.
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.what; }

class PageServices : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageServices, DialogsRequestsAndMessages) {
    const PageCase& c = GetParam();
    ServiceMachine m(c.network, c.kind);
    m.Route(c.route);
    // Set before the case's settings, since the later value for a key is the one that counts.
    m.host.set("PRINTHEADHEALTH", "NumOfPrintheads", "2");
    for (const auto& [name, value] : c.settings) {
        // The split is at the first dot, so the section may hold none. The dot is required:
        // without one, npos + 1 wraps to 0 and the whole name would serve as both section and key.
        const auto dot = name.find('.');
        m.host.set(name.substr(0, dot), name.substr(dot + 1), value);
    }
    // One empty pen is enough to stop a service; the others keep their state.
    if (c.printer == outOfInk) m.printer->update([](sim::PrinterState& s) { s.pens.back().status = 3; });
    // Not the same as empty pens: the list itself has no entry, which is the condition that stops
    // the network configuration page.
    if (c.printer == noPens) m.printer->update([](sim::PrinterState& s) { s.pens.clear(); });
    // The page is still expected to print. A pen query that failed says nothing about the pens, so
    // it must not be taken for the empty list above.
    if (c.printer == penQueryLost) m.devices.Faults().fail({"KvoGetObject", "", KVO_E_CONNECTION, 0, 1});
    // The cases with this fault use the library's route, where the connection is opened through
    // KvoOpen.
    if (c.printer == noLink) m.devices.Faults().fail({"KvoOpen", "", 5, 0, 0});
    // Paired with the library's route in the table, because a page is asked for there by setting
    // an object.
    if (c.printer == refusing) m.devices.Faults().fail({"KvoSetObject", "", 5, 0, 0});
    // The counterpart for the other route, where the page travels as a print job; the wait
    // therefore still appears in the transcript before the message.
    if (c.printer == failingJobs) m.devices.Faults().fail({"WritePrinter", "", 5, 0, 0});
    // The answers must be in place before the service starts, since it does not return while a
    // dialog is open. The reference is kept to read the captions afterwards.
    auto& person = m.Answer(c.answers);

    switch (c.service) {
    case pqDiag: PrintPQDiagPage(&m.host, kPqDiag, nullptr); break;
    case config: PrintConfigPage(&m.host, kConfig, nullptr); break;
    case networkConfig: PrintNetworkConfigPage(&m.host, kNetworkConfig, nullptr); break;
    // The one entry function whose result is checked: 1 is expected even when the dialog was
    // closed, the pens were empty or the request was refused.
    case wireless: EXPECT_EQ(RunWirelessTestPageCommand(&m.host, nullptr), 1); break;
    case alignPage: ShowPrintheadAlignmentPage(&m.host, kAlign, nullptr); break;
    case colorPage: ShowPrintheadColorCalibrationPage(&m.host, kColorCal, nullptr); break;
    case linefeedPage: ShowLinefeedCalibrationPage(&m.host, kLinefeed, nullptr); break;
    }
    EXPECT_EQ(m.Transcript(), c.transcript);
    EXPECT_EQ(person.captions, c.captions);
    EXPECT_TRUE(m.failures.empty()) << ::testing::PrintToString(m.failures);
    // A request the printer logged as malformed fails the case even if the dialogs and the
    // transcript came out as expected.
    for (const std::string& line : m.printer->log()) EXPECT_EQ(line.find("malformed"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Table, PageServices, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PageCase>& test) {
                             // Blanks and colons turn into underscores alike, so "VRY: alignment
                             // page" becomes "VRY__alignment_page". The texts must still differ
                             // after that, because a test name may occur once.
                             std::string name;
                             for (const char* p = test.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Presses a button of the printhead page and then, at the message box, looks whether the page is
// still on the screen.
class LooksBehindTheMessage final : public machine::Person {
public:
    explicit LooksBehindTheMessage(std::string press) : press_(std::move(press)) {}
    std::optional<std::string> ask(const machine::UserQuestion& question) override {
        if (question.kind == machine::UserQuestion::Kind::message_box) {
            // A destroyed window and a hidden one both count as not shown, since IsWindowVisible
            // is false for either. The look happens while the message box is still waiting, before
            // it is acknowledged.
            pageShownBehind.push_back(IsWindowVisible(page_) != FALSE);
            return "answer ok";
        }
        // The page is the active window at the moment it asks, so the handle is taken here and
        // renewed if the page asks again.
        page_ = GetActiveWindow();
        // The first dialog gets the button under test and a later one gets Cancel. Without that
        // second answer a page that stays open after its message would be pressed again and again,
        // and the service would not return.
        return std::exchange(press_, "press 7422");
    }
    std::vector<bool> pageShownBehind;  // at each message box

private:
    std::string press_;
    HWND page_ = nullptr;
};

// On a printer out of ink, or one that refused the request, the printhead page is closed before it
// says so; without a two-way link it says so and stays open.
TEST(PrintheadPage, ClosesBeforeItTellsOfEmptyPensOrARefusalButStaysBehindTheTwoWayMessage) {
    // Both buttons of the alignment page are tried with empty pens, and the colour page once, so
    // the closing is not tied to one button or one page. The noLink row is the only one that
    // expects the page to remain.
    const struct {
        Service page;
        const char* press;
        Printer printer;
        bool shownBehind;
    } cases[] = {
        {alignPage, "press 7421", outOfInk, false},
        {alignPage, "press 7420", outOfInk, false},
        {colorPage, "press 7421", outOfInk, false},
        {alignPage, "press 7421", refusing, false},
        {alignPage, "press 7421", noLink, true},
    };
    for (const auto& c : cases) {
        // The rows share one test, so a failure needs this label to tell which button and page it
        // came from.
        SCOPED_TRACE(std::string(c.press) + (c.page == alignPage ? " on the alignment page" : " on the colour page"));
        // A new machine for each row keeps one row's empty pen or failing call out of the next.
        ServiceMachine m;
        m.Route(library);
        m.host.set("PRINTHEADHEALTH", "NumOfPrintheads", "2");
        if (c.printer == outOfInk) m.printer->update([](sim::PrinterState& s) { s.pens.back().status = 3; });
        if (c.printer == noLink) m.devices.Faults().fail({"KvoOpen", "", 5, 0, 0});
        if (c.printer == refusing) m.devices.Faults().fail({"KvoSetObject", "", 5, 0, 0});
        // Shared with the machine, so the record can still be read here after the service has
        // returned.
        auto person = std::make_shared<LooksBehindTheMessage>(c.press);
        machine::current().part<machine::User>().set_person(person);
        if (c.page == alignPage) {
            ShowPrintheadAlignmentPage(&m.host, kAlign, nullptr);
        } else {
            ShowPrintheadColorCalibrationPage(&m.host, kColorCal, nullptr);
        }
        // Comparing the whole list also demands exactly one message box: none, or a second one,
        // would fail even if the page's visibility were right.
        EXPECT_EQ(person->pageShownBehind, std::vector<bool>{c.shownBehind});
    }
}

}  // namespace
