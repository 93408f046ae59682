// The cartridge alignment wizard as one table: the printer's pens, the port type, the settings
// and the person's choices on each page give the dialogs the person sees, what the printer
// does with the wizard's jobs, and the bytes of those jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

const FeatureInfo kAlign{4, "ALIGN", 6504, 0};

// The pens as pen types: 1 black, 2 tri-colour, 3 photo; an empty list is a printer without
// pens, and kNoPenList one that gives no pen list at all.
const std::vector<int>& kNoPenList = ServiceMachine::kNoPenList;

// The rows below fill this in by position. The members with defaults can be left off at the end,
// but a row that needs a late one has to spell out those before it, as in `{}, 2, false, nullptr`.
struct WizardCase {
    const char* what;
    std::vector<int> pens;
    std::vector<std::string> answers;
    std::vector<std::string> transcript;
    std::vector<std::pair<std::string, std::string>> settings = {};  // [AlignService]
    // With 5 a printer that gives no pen list leads to the pattern page; with the default 2 the
    // same printer leads to the message that there is no two-way link.
    int portType = 2;
    bool vry = false;
    // A number after @ lets that many calls through first. "WritePrinter" fails on the alignment
    // page, while "WritePrinter@1" lets the page go and fails on the first record.
    const char* failingCall = nullptr;  // its first call fails
    // No value means the jobs are not compared. An empty list is a check of its own: nothing may
    // have gone through WritePrinter.
    std::optional<std::vector<std::string>> jobs = std::nullopt;  // the bytes of the jobs, when checked
    // Compared in every case, so a row that leaves it empty also states that nothing was written
    // straight to the port.
    std::vector<std::string> packets = {};  // what went straight to the printer's port
};

// The same id is Align on the intro and on the validation dialog, so two of these in a row restart
// the wizard and then print a new page.
const std::string kAct = "press 8593";
const std::string kOk = "press 1";
// On the validation dialog this is the button labelled Done, so there it is the normal end of the
// wizard and not a cancellation.
const std::string kCancel = "press 2";
const std::string kBack = "press 9007";

// A dialog is written as its enabled buttons between bars, then the ids of its texts, then its
// controls. Done appears in the page strings below although it is disabled at first.
const std::string kIntro = "dialog &Align|&Cancel: 1053 1054 1055";
// The state of the radios is part of the text, so choosing a pattern gives a second, different
// entry with an (x) in it.
const std::string kPatterns = "dialog &Done|&Cancel: 9014 ( ) Pattern &1 ( ) Pattern &2 ( ) Pattern &3";
// A list is written by its first and last entry. A pick does not change this text, so several
// picks on one page still leave a single entry in the compared transcript.
const std::string kThreeRows = "dialog &Done|&Cancel: 9015 9016 \"A\" [A1..A23] \"B\" [B1..B9] \"C\" [C1..C9]";
// The two eight-row pages differ in list B alone, 17 entries against 9, so the rest is shared.
const std::string kEightRowsTail =
    "\"C\" [C1..C23] \"D\" [D1..D23] \"E\" [E1..E9] \"F\" [F1..F9] \"G\" [G1..G9] \"H\" [H1..H9]";
const std::string kEightRows = "dialog &Done|&Cancel: 9015 9016 \"A\" [A1..A23] \"B\" [B1..B17] " + kEightRowsTail;
const std::string kAlternateRows = "dialog &Done|&Cancel: 9015 9016 \"A\" [A1..A23] \"B\" [B1..B9] " + kEightRowsTail;
const std::string kValidation = "dialog &Align|&Done: 9009";
// It stands before the line for a page but after the line for a record, and it is there even when
// the job could not be sent.
const std::string kJob = "wait 500";
const std::string kAlignmentPage = "printed alignment page";
const std::string kValidationPage = "printed validation page";
const std::string kNoLink =
    "message \"The computer is unable to establish two-way communication with the device.\" / P [0]";
const std::string kNoCartridges = "message \"No print cartridges have been detected.\" / Align the Device. [48]";

// Entries count from zero, so {450, 6} becomes "pick 450 6" and chooses A7.
std::vector<std::string> Picks(std::vector<std::pair<int, int>> rows) {
    std::vector<std::string> steps;
    for (auto [list, entry] : rows) steps.push_back("pick " + std::to_string(list) + " " + std::to_string(entry));
    return steps;
}

// Joins lists of strings into one. The fold over the comma runs from left to right, which keeps
// the parts in the order they are given. Each part has to be a container, so a single step is
// wrapped as S{kAct}.
template <typename... Parts>
std::vector<std::string> Steps(Parts... parts) {
    std::vector<std::string> out;
    (out.insert(out.end(), parts.begin(), parts.end()), ...);
    return out;
}
using S = std::vector<std::string>;

// What the printer did with the records, each followed by its wait, and then with the validation
// page's request.
const S kThreeChoices = Picks({{450, 6}, {451, 2}, {452, 8}});  // A7, B3, C9
const S kThreeRecords = {"alignment row 1 = 7 (pattern 1)", "alignment row 2 = 3 (pattern 1)",
                         "alignment row 3 = 9 (pattern 1)"};
// These picks fit both eight-row pages: entry 8 of list B is B9, which is the last one on the page
// with nine entries and still inside the list of 17.
const S kEightChoices = Picks({{450, 0}, {451, 8}, {452, 22}, {453, 1}, {454, 2}, {455, 3}, {456, 4}, {457, 8}});
S EightRecords(int pattern) {
    // These are the entries of kEightChoices plus one, in row order: 0, 8, 22 become 1, 9, 23. A
    // change to one list needs the same change in the other.
    const int values[8] = {1, 9, 23, 2, 3, 4, 5, 9};
    S out;
    for (int row = 0; row < 8; ++row)
        out.push_back("alignment row " + std::to_string(row + 1) + " = " + std::to_string(values[row]) +
                      " (pattern " + std::to_string(pattern) + ")");
    return out;
}
// Also the full ending for a case in which no validation page is printed.
S Unvalidated(const S& records) {
    S out;
    for (const std::string& record : records) out.insert(out.end(), {record, kJob});
    return out;
}
// Two waits come together here, the one after the last record and the one before the validation
// page. The comparison must therefore keep repeated waits.
S Validated(const S& records) { return Steps(Unvalidated(records), S{kJob, kValidationPage, kValidation}); }

// The bytes: the service request for a page, an alignment record and the closing UEL.
const std::string kUel = "1B 25 2D 31 32 33 34 35 58";
// The two requests differ only in the page number, written high byte first: 04 4C is 4 * 256 + 76
// = 1100.
std::string Request(const std::string& page) {
    return "1B 26 62 31 37 57 4B 56 4F 20 04 00 04 01 01 05 02 04 04 00 00 " + page + " " + kUel;
}
const std::string kAlignmentRequest = Request("04 4C");   // 1100
const std::string kValidationRequest = Request("04 7E");  // 1150

// Each row plays one whole run. After Back the pattern page opens again with no radio ticked, so a
// pattern must be chosen anew. When the first record fails, its wait still appears and records 2
// and 3 are still sent. The VRY row has no waits and no WritePrinter jobs: the choices 7, 3 and 9
// travel in one packet, as 03 for the count and then 07 03 09, and the two page packets differ in
// a single byte, 51 against 52.
const WizardCase kCases[] = {
    {"a black cartridge: three rows; the validation page is always printed",
     {1}, Steps(S{kAct}, kThreeChoices, S{kOk, kCancel}),
     Steps(S{kIntro, kJob, kAlignmentPage, kThreeRows}, Validated(kThreeRecords)),
     {}, 2, false, nullptr,
     S{kAlignmentRequest, "1B 2A 6F 35 57 1A 01 00 01 07 00", "1B 2A 6F 35 57 1A 02 00 01 03 00",
       "1B 2A 6F 35 57 1A 03 00 01 09 00", kUel, kValidationRequest}},
    {"black and tri-colour: eight rows, B of 17 entries",
     {1, 2}, Steps(S{kAct}, kEightChoices, S{kOk, kCancel}),
     Steps(S{kIntro, kJob, kAlignmentPage, kEightRows}, Validated(EightRecords(2)))},
    {"tri-colour and photo: the other eight rows",
     {2, 3}, Steps(S{kAct}, kEightChoices, S{kOk, kCancel}),
     Steps(S{kIntro, kJob, kAlignmentPage, kAlternateRows}, Validated(EightRecords(3)))},
    {"Align on the validation dialog starts again from the intro with a new alignment page",
     {1}, Steps(S{kAct}, kThreeChoices, S{kOk, kAct, kAct}, kThreeChoices, S{kOk, kCancel}),
     Steps(S{kIntro, kJob, kAlignmentPage, kThreeRows}, Validated(kThreeRecords),
           S{kIntro, kJob, kAlignmentPage, kThreeRows}, Validated(kThreeRecords))},
    {"ValidationPageValue 0 with ValidationPage offers the check box: ticked prints the page",
     {1}, Steps(S{kAct}, kThreeChoices, S{"tick 9033", kOk, kCancel}),
     Steps(S{kIntro, kJob, kAlignmentPage, kThreeRows + " [ ] \"Print a validation page\"",
             kThreeRows + " [x] \"Print a validation page\""},
           Validated(kThreeRecords)),
     {{"ValidationPageValue", "0"}, {"ValidationPage", "1"}}},
    {"the check box left clear: no validation page, the wizard ends",
     {1}, Steps(S{kAct}, kThreeChoices, S{kOk}),
     Steps(S{kIntro, kJob, kAlignmentPage, kThreeRows + " [ ] \"Print a validation page\""},
           Unvalidated(kThreeRecords)),
     {{"ValidationPageValue", "0"}, {"ValidationPage", "1"}}},
    {"ValidationPageValue 0 and ValidationPage 0: no check box and no validation page",
     {1}, Steps(S{kAct}, kThreeChoices, S{kOk}),
     Steps(S{kIntro, kJob, kAlignmentPage, kThreeRows}, Unvalidated(kThreeRecords)),
     {{"ValidationPageValue", "0"}}},
    {"Cancel on the intro sends nothing", {1}, {kCancel}, {kIntro}, {}, 2, false, nullptr, S{}},
    {"the intro's close box is Cancel", {1}, {"close"}, {kIntro}},
    {"Cancel on the row page sends no records", {1}, Steps(S{kAct}, kThreeChoices, S{kCancel}),
     {kIntro, kJob, kAlignmentPage, kThreeRows}, {}, 2, false, nullptr, S{kAlignmentRequest}},
    {"Done stays disabled until every shown row has a choice",
     {1}, Steps(S{kAct}, Picks({{450, 6}, {451, 2}}), S{kOk}), {kIntro, kJob, kAlignmentPage, kThreeRows}},
    {"Done on the validation dialog ends the wizard (its cancel button)",
     {1}, Steps(S{kAct}, kThreeChoices, S{kOk, "escape"}),
     Steps(S{kIntro, kJob, kAlignmentPage, kThreeRows}, Validated(kThreeRecords))},
    {"a printer without pens",
     {}, {kAct}, {kIntro, kNoCartridges}},
    {"a printer that gives no pen list has no two-way link",
     kNoPenList, {kAct}, {kIntro, kNoLink}},
    {"over WIDCOMM Bluetooth without a pen list: the pattern page; Pattern 2 gives eight rows, Back, Pattern 1 three",
     kNoPenList, Steps(S{kAct, "press 3736", kOk, kBack, "press 9000", kOk}, kThreeChoices, S{kOk, kCancel}),
     Steps(S{kIntro, kJob, kAlignmentPage, kPatterns,
             "dialog &Done|&Cancel: 9014 ( ) Pattern &1 (x) Pattern &2 ( ) Pattern &3",
             "dialog &Back|&Done|&Cancel: 9015 9016 \"A\" [A1..A23] \"B\" [B1..B17] " + kEightRowsTail,
             kPatterns, "dialog &Done|&Cancel: 9014 (x) Pattern &1 ( ) Pattern &2 ( ) Pattern &3",
             "dialog &Back|&Done|&Cancel: 9015 9016 \"A\" [A1..A23] \"B\" [B1..B9] \"C\" [C1..C9]"},
           Validated(kThreeRecords)),
     {}, 5},
    {"after Back, the validation's Align starts from the intro with a new page; the pattern stays",
     kNoPenList,
     Steps(S{kAct, "press 3737", kOk, kBack, "press 9001", kOk}, kEightChoices, S{kOk, kAct, kAct, kCancel}),
     Steps(S{kIntro, kJob, kAlignmentPage, kPatterns,
             "dialog &Done|&Cancel: 9014 ( ) Pattern &1 ( ) Pattern &2 (x) Pattern &3",
             "dialog &Back|&Done|&Cancel: 9015 9016 \"A\" [A1..A23] \"B\" [B1..B9] " + kEightRowsTail, kPatterns,
             "dialog &Done|&Cancel: 9014 ( ) Pattern &1 (x) Pattern &2 ( ) Pattern &3",
             "dialog &Back|&Done|&Cancel: 9015 9016 \"A\" [A1..A23] \"B\" [B1..B17] " + kEightRowsTail},
           Validated(EightRecords(2)), S{kIntro, kJob, kAlignmentPage, kPatterns}),
     {}, 5},
    {"Cancel on the pattern page ends the wizard",
     kNoPenList, {kAct, kCancel}, {kIntro, kJob, kAlignmentPage, kPatterns}, {}, 5},
    {"the pattern page's Done stays disabled until a pattern is chosen",
     kNoPenList, {kAct, kOk}, {kIntro, kJob, kAlignmentPage, kPatterns}, {}, 5},
    {"an alignment page that could not be sent is reported and ends the wizard",
     {1}, {kAct}, {kIntro, kJob, kNoLink}, {}, 2, false, "WritePrinter"},
    {"records the printer did not take are reported; the others went, no validation page follows",
     {1}, Steps(S{kAct}, kThreeChoices, S{kOk}),
     Steps(S{kIntro, kJob, kAlignmentPage, kThreeRows, kJob},
           Unvalidated({"alignment row 2 = 3 (pattern 1)", "alignment row 3 = 9 (pattern 1)"}), S{kNoLink}),
     {}, 2, false, "WritePrinter@1"},
    {"a VRY printer takes the page and the rows as its own packets",
     {1}, Steps(S{kAct}, kThreeChoices, S{kOk, kCancel}),
     {kIntro, kAlignmentPage, kThreeRows, "alignment data 70: 7 3 9", kValidationPage, kValidation}, {}, 2, true,
     nullptr, S{},
     {"24 00 10 00 00 0C 00 01 00 00 15 00 51 FF FF 24", "24 00 14 00 00 0C 00 01 00 00 17 00 00 00 70 03 07 03 09 24",
      "24 00 10 00 00 0C 00 01 00 00 15 00 52 FF FF 24"}},
};

// The test library finds this overload by the argument's type and prints the case's sentence when
// a test fails, in place of the raw bytes of the struct.
void PrintTo(const WizardCase& c, std::ostream* out) { *out << c.what; }

class AlignWizard : public ::testing::TestWithParam<WizardCase> {};

TEST_P(AlignWizard, DialogsJobsAndPages) {
    const WizardCase& c = GetParam();
    ServiceMachine m;
    m.Route(1);
    m.host.portType = c.portType;
    // Settings, pens, the failing call and the answers all have to be in place before the wizard
    // starts, because RunAlignWizard goes through the whole conversation before it returns.
    for (const auto& [key, value] : c.settings) m.host.set("AlignService", key, value);
    m.GivePens(c.pens, c.vry);
    if (c.failingCall != nullptr) m.FailOnce(c.failingCall);
    m.showChoices = true;
    m.Answer(c.answers);

    CVes2 service(7102, &m.host, kAlign, nullptr);
    service.RunAlignWizard();

    // A dialog is asked again after each step; the transcript shows it once for each change.
    std::vector<std::string> transcript = m.Transcript();
    // std::unique drops an entry only when it equals the one directly before it, so a dialog that
    // comes back later in the run is kept. The test for "dialog" limits this to dialogs: two waits
    // in a row are two separate events and both must stay.
    transcript.erase(std::unique(transcript.begin(), transcript.end(),
                                 [](const std::string& a, const std::string& b) {
                                     // rfind with position 0 can match only at the start, so this
                                     // asks whether the entry begins with "dialog".
                                     return a == b && a.rfind("dialog", 0) == 0;
                                 }),
                     transcript.end());
    EXPECT_EQ(transcript, c.transcript);
    EXPECT_EQ(DeviceMachine::Written("WriteFile"), c.packets);
    // Most rows give no job bytes; those rely on what the transcript says the printer did.
    if (c.jobs) {
        EXPECT_EQ(DeviceMachine::Written("WritePrinter"), *c.jobs);
    }
    // The expectation hangs on the wording of the case. A row with "stays disabled" in its
    // sentence must end with a refused step, every other row without one, so rewording such a
    // sentence changes what is tested.
    const bool refusedStep = std::string(c.what).find("stays disabled") != std::string::npos;
    EXPECT_EQ(m.failures.empty(), !refusedStep) << ::testing::PrintToString(m.failures);
}

INSTANTIATE_TEST_SUITE_P(Table, AlignWizard, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WizardCase>& test) {
                             std::string name;
                             // Test names may hold letters, digits and underscores, so any other
                             // character of the sentence is replaced. The cast matters because
                             // isalnum is undefined for negative values.
                             for (const char* p = test.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             // Names must be unique within the suite, so two sentences have to
                             // differ within their first 80 characters.
                             return name.substr(0, 80);
                         });

}  // namespace

namespace {

TEST(AlignWizardTitle, ServiceNameTitlesTheIntroAndTheValidationDialogTheWizardsPagesKeepTheirs) {
    // An empty ServiceName falls back to the standard title, which is also the title of the row
    // page. It takes the second pair, "Align Now", to tell the two kinds of dialog apart.
    for (const auto& [name, title] : {std::pair{"", "Align the Print Cartridges"}, std::pair{"Align Now", "Align Now"}}) {
        ServiceMachine m;
        m.Route(1);
        m.host.set("AlignService", "ServiceName", name);
        m.showChoices = true;
        // The reference is kept because the person collects the captions during the run and they
        // are read afterwards.
        auto& person = m.Answer(Steps(S{kAct}, kThreeChoices, S{kOk, kCancel}));
        CVes2 service(7102, &m.host, kAlign, nullptr);
        service.RunAlignWizard();
        const std::string page = "Align the Print Cartridges";
        // There is one caption for each answer, not for each dialog: one on the intro, four on the
        // row page for three picks and Done, and one on the validation dialog.
        EXPECT_EQ(person.captions, (std::vector<std::string>{title, page, page, page, page, title})) << name;
    }
}

}  // namespace
