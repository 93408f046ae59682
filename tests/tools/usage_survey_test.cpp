// The usage survey: when its gate shows it and what it writes into the printer, the stored
// answers it sends instead, the one box that may be ticked, the thanks, no-answer and opt-out
// dialogs with the writes they make, and how the nested modal runs end.
#include "tools/usage_survey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/faults.h"
#include "plugin/constant_tables.h"
#include "plugin/page_tools.h"
#include "res/survey_resource.h"
#include "survey_fixture.h"
#include "window_pixels.h"

namespace {

using survey_test::SurveyMachine;
using Lines = std::vector<std::string>;

// The same text the opt-out dialog writes when "ask me the next time" is applied, so a printer
// that holds it must show the survey again.
constexpr const char* kAskNextTime = "1.0.0.0.0.0.0";
// The stored answers of the usage software: records 0 (value 1), 1 (value 3) and 3.
constexpr const char* kStoredPartTimeHomeOffice = "[0]\nAnswer(1)\n\n[1]\nAnswer(3)\n\n[3]\n";

// The survey as the usage page's completion opens it: the registered tool, for USAGETALLY.
void RunSurveyTool(SurveyMachine& m) {
    // The ASSERT below ends only this helper, not the test that called it; such a test then goes
    // on to its own checks.
    PageTool survey = GetUsageSurveyTool();
    ASSERT_NE(survey, nullptr);
    survey(&m.host, g_FeatureTable[0], nullptr);
}

// A printer answer, an optional stored file and a reach go in, and the whole transcript is
// compared. `reach` replaces the host's default: 3 is the fixture's own value, 2 is the management
// route, and 1 is the connection refused with message 9044.
struct GateCase {
    const char* what;
    const char* printerAnswer;
    const char* storedAnswers;  // null: no file
    int reach;
    Lines transcript;  // the person cancels the survey and its opt-out when it shows
};

void PrintTo(const GateCase& c, std::ostream* out) { *out << c.what; }

// What the screen shows when the person presses Cancel in the survey (2) and Cancel in the opt-out
// (1060): box 1057 is ticked from the start and no "wrote" line follows. It must stay above the
// table, which copies it while the file's globals are set up in order.
const Lines kShownAndLeft = {"survey", "opt-out ticked 1057"};

// The printer's answer decides first, so a stored file is sent only where the survey would have
// been shown: with "1.1.0.0.0.0.0" in the printer the same file changes nothing. A stored file
// that gives no answer counts as no file, and the survey appears.
const GateCase kGateCases[] = {
    {"ask next time: shown", kAskNextTime, nullptr, 3, kShownAndLeft},
    {"an answer that starts with 0: shown", "0.0.0.0.0.0.0", nullptr, 3, kShownAndLeft},
    {"never again: not shown", "1.1.0.0.0.0.0", nullptr, 3, {}},
    {"place of use answered: not shown", "1.0.1.3.0.0.0", nullptr, 3, {}},
    {"office size answered: not shown", "1.0.2.0.4.0.0", nullptr, 3, {}},
    {"no answer in the printer: not shown", "", nullptr, 3, {}},
    {"stored answers are sent instead",
     kAskNextTime,
     kStoredPartTimeHomeOffice,
     3,
     {"wrote 1.0.1.3.0.0.0"}},
    {"stored answers through the management route",
     kAskNextTime,
     kStoredPartTimeHomeOffice,
     2,
     {"wrote 1.0.1.3.0.0.0"}},
    {"stored office size",
     "0.0.0.0.0.0.0",
     "[0]\nAnswer(2)\n\n[2]\nAnswer(4)\n\n[3]\n",
     3,
     {"wrote 1.0.2.0.4.0.0"}},
    {"stored answers do not override never again",
     "1.1.0.0.0.0.0",
     kStoredPartTimeHomeOffice,
     3,
     {}},
    {"stored answers that break the rules: shown", kAskNextTime, "[0]\nAnswer(yes)\n\n[3]\n", 3,
     kShownAndLeft},
    {"a connection the usage features do not serve",
     kAskNextTime,
     nullptr,
     1,
     {"message 9044 / Kestrel 5400 Series"}},
};

class SurveyGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(SurveyGate, ShowsTheSurveyOrSendsWhatTheComputerStored) {
    const GateCase& c = GetParam();
    SurveyMachine m(c.printerAnswer);
    // The fixture's constructor has set 3, so the row's value has to be put in after it and before
    // the tool runs.
    m.host.defaultReach = c.reach;
    if (c.storedAnswers != nullptr) m.StoreAnswers(c.storedAnswers);
    // Both answers are given for every row, also where no dialog appears. Answers left over are
    // not reported, so it is the transcript that proves whether the survey was shown.
    m.Answer({"press 2", "press 1060"});
    RunSurveyTool(m);
    // Transcript() first collects what the printer logged since the last dialog; without that a
    // write made after it would be missing.
    EXPECT_EQ(m.Transcript(), c.transcript);
    EXPECT_TRUE(m.failures.empty()) << ::testing::PrintToString(m.failures);
}

INSTANTIATE_TEST_SUITE_P(Table, SurveyGate, ::testing::ValuesIn(kGateCases),
                         [](const ::testing::TestParamInfo<GateCase>& test) {
                             std::string name;
                             // As each label becomes part of a test name, characters other than
                             // letters and digits turn into underscores: "never again: not shown"
                             // becomes "never_again__not_shown".
                             for (const char* p = test.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(SurveyGateWithoutClient, ShowsNothingAndWritesNothing) {
    SurveyMachine m(kAskNextTime);
    m.StoreAnswers(kStoredPartTimeHomeOffice);
    // The host names a client library that does not exist. A stored file is in place and the
    // printer's answer would allow sending it, so an empty transcript shows that neither the file
    // nor the survey gets through, and that no message appears.
    m.host.set("Device", "KVOLibrary", "missing.dll");
    // The call is needed even without answers, because it creates the person whose transcript is
    // read below.
    m.Answer({});
    RunSurveyTool(m);
    EXPECT_EQ(m.Transcript(), Lines{});
}

TEST(StoredAnswersPath, IsLookedForOnlyUnderNamesThatStayInTheFolder) {
    // The serial number the printer reports is a folder name of the path: one that climbs out of
    // the printer's folder is not followed, though a file waits where it leads.
    SurveyMachine m(kAskNextTime);
    // From <subfolder>\Data\tvusage, three steps up lead back to the printer's folder, so this
    // serial number would point to Elsewhere\50.ini there, the file written next.
    m.printer->update(
        [](sim::PrinterState& s) { s.identity.serial_number = "..\\..\\..\\Elsewhere"; });
    // The content is a valid stored answer: if the path were followed, the transcript would hold
    // "wrote 1.0.1.3.0.0.0" instead of the two dialogs.
    m.folder.write(survey_test::kPrinterFolder + "Elsewhere/50.ini", kStoredPartTimeHomeOffice);
    m.Answer({"press 2", "press 1060"});
    RunSurveyTool(m);
    EXPECT_EQ(m.Transcript(), kShownAndLeft);
}

TEST(StoredAnswersPath, TheFirstSubfolderWithTheFileGivesIt) {
    SurveyMachine m(kAskNextTime);
    // Here the serial number is a file where a folder is expected, so there is no 50.ini below it
    // and the search has to go on.
    m.folder.write(survey_test::kPrinterFolder + "A file/Data/tvusage/SN00000001", "");
    // This 50.ini belongs to another serial number. Its value 5 would show up in the answer if it
    // were taken.
    m.folder.write(survey_test::kPrinterFolder + "B empty/Data/tvusage/other/50.ini",
                   "[0]\nA(5)\n\n[3]\n");
    // Each candidate file has its own value, so the answer tells which one was read: 4 from "C
    // first" gives 1.0, 4, 0.0, and 3 would mean "D second".
    m.StoreAnswers("[0]\nA(4)\n\n[3]\n", "C first");
    m.StoreAnswers("[0]\nA(3)\n\n[3]\n", "D second");
    m.Answer({});
    RunSurveyTool(m);
    EXPECT_EQ(m.Transcript(), Lines{"wrote 1.0.4.0.0"});
}

// Each box answers its own place of use or office size, once submitted and confirmed.
TEST(SurveyBoxes, EachBoxSubmitsItsAnswer) {
    // A place of use gives 1 and then its number in the fourth part; an office size gives 2, a 0
    // and its number in the fifth. The ids skip 1038 and 1043, so the number cannot be worked out
    // from the id alone.
    const struct {
        int id;
        const char* answer;
    } boxes[] = {{1037, "1.0.1.1.0.0.0"}, {1039, "1.0.1.2.0.0.0"}, {1040, "1.0.1.3.0.0.0"},
                 {1041, "1.0.1.4.0.0.0"}, {1042, "1.0.1.5.0.0.0"}, {1044, "1.0.2.0.1.0.0"},
                 {1045, "1.0.2.0.2.0.0"}, {1046, "1.0.2.0.3.0.0"}, {1047, "1.0.2.0.4.0.0"},
                 {1048, "1.0.2.0.5.0.0"}};
    for (const auto& box : boxes) {
        // A new machine for each box, because a submitted answer stays in the printer and would
        // keep the next survey from showing.
        SurveyMachine m(kAskNextTime);
        const std::string id = std::to_string(box.id);
        // Tick the box, press Submit (987), then confirm with OK (1) in the thanks dialog.
        m.Answer({"tick " + id, "press 987", "press 1"});
        CUSTQuestionaireDlg survey(IDD_UST_QUESTIONAIRE, &m.host, "USAGETALLY", nullptr);
        ASSERT_TRUE(survey.NeedsSurvey());
        EXPECT_EQ(survey.DoModal(), IDC_SURVEY_SUBMIT);
        // Ten boxes exist, so one ticked leaves nine disabled. The write stands after "thanks",
        // which shows that Submit alone sends nothing.
        EXPECT_EQ(m.Transcript(), (Lines{"survey", "survey ticked " + id + " disabled 9", "thanks",
                                         std::string("wrote ") + box.answer}))
            << id;
    }
}

TEST(SurveyBoxes, OneBoxAtATimeAndEnterChangesNothing) {
    SurveyMachine m(kAskNextTime);
    // Each of the eight answers is used by one showing of a dialog. Enter is the second, so the
    // same line appears twice in the transcript, and each untick brings back a plain "survey" with
    // no box disabled.
    m.Answer({"tick 1045", "enter", "untick 1045", "tick 1037", "untick 1037", "tick 1048",
              "press 987", "press 1"});
    CUSTQuestionaireDlg survey(IDD_UST_QUESTIONAIRE, &m.host, "USAGETALLY", nullptr);
    ASSERT_TRUE(survey.NeedsSurvey());
    EXPECT_EQ(survey.DoModal(), IDC_SURVEY_SUBMIT);
    EXPECT_EQ(m.Transcript(),
              (Lines{"survey", "survey ticked 1045 disabled 9", "survey ticked 1045 disabled 9",
                     "survey", "survey ticked 1037 disabled 9", "survey",
                     "survey ticked 1048 disabled 9", "thanks", "wrote 1.0.2.0.5.0.0"}));
    EXPECT_TRUE(m.failures.empty()) << ::testing::PrintToString(m.failures);
}

TEST(SurveyBoxes, AnAnswerTakenBackLeavesNoneToSubmit) {
    // Submit without a box, Escape in the no-answer dialog (which ignores it), OK back to the
    // survey; then a box ticked and taken back, and Submit again.
    SurveyMachine m(kAskNextTime);
    // 987 with no box ticked opens the no-answer dialog, both at first and after box 1040 is taken
    // back. The last two answers leave through the opt-out, so nine answers give nine dialogs and
    // no write.
    m.Answer({"press 987", "escape", "press 1", "tick 1040", "untick 1040", "press 987", "press 1",
              "press 2", "press 1060"});
    CUSTQuestionaireDlg survey(IDD_UST_QUESTIONAIRE, &m.host, "USAGETALLY", nullptr);
    ASSERT_TRUE(survey.NeedsSurvey());
    EXPECT_EQ(survey.DoModal(), IDC_OPTOUT_CANCEL);
    EXPECT_EQ(m.Transcript(),
              (Lines{"survey", "no answer", "no answer", "survey", "survey ticked 1040 disabled 9",
                     "survey", "no answer", "survey", "opt-out ticked 1057"}));
}

TEST(SurveyThanks, EscapeReturnsToTheSurveyWithNothingWritten) {
    SurveyMachine m(kAskNextTime);
    // Unlike the no-answer dialog, the thanks dialog does close on Escape. Box 1041 is still
    // ticked afterwards, so the second Submit needs no new tick, and there is one write, after the
    // second thanks.
    m.Answer({"tick 1041", "press 987", "escape", "press 987", "press 1"});
    CUSTQuestionaireDlg survey(IDD_UST_QUESTIONAIRE, &m.host, "USAGETALLY", nullptr);
    ASSERT_TRUE(survey.NeedsSurvey());
    EXPECT_EQ(survey.DoModal(), IDC_SURVEY_SUBMIT);
    EXPECT_EQ(m.Transcript(),
              (Lines{"survey", "survey ticked 1041 disabled 9", "thanks",
                     "survey ticked 1041 disabled 9", "thanks", "wrote 1.0.1.4.0.0.0"}));
}

TEST(SurveyThanks, WithoutTwoWayCommunicationTheAnswerStillGoesThroughTheSurveysClient) {
    SurveyMachine m(kAskNextTime);
    // The survey's own session opens; the thanks dialog's does not.
    machine::current().part<machine::Faults>().fail({"KvoOpen", "", 0x80000001u, 1, 1});
    // No answer is listed for the thanks dialog: message 7594 appears in its place, and the
    // fixture answers message boxes itself without using up the list.
    m.Answer({"tick 1044", "press 987"});
    CUSTQuestionaireDlg survey(IDD_UST_QUESTIONAIRE, &m.host, "USAGETALLY", nullptr);
    ASSERT_TRUE(survey.NeedsSurvey());
    EXPECT_EQ(survey.DoModal(), IDC_SURVEY_SUBMIT);
    // The write follows the message, so the failed session costs the person the thanks dialog but
    // not the answer.
    EXPECT_EQ(m.Transcript(), (Lines{"survey", "survey ticked 1044 disabled 9",
                                     "message 7594 / Kestrel 5400 Series", "wrote 1.0.2.0.1.0.0"}));
}

TEST(SurveyOptOutWithoutClient, WritesNothingAndStillClosesTheSurvey) {
    SurveyMachine m(kAskNextTime);
    // The survey's own session opens; the opt-out dialog's does not.
    machine::current().part<machine::Faults>().fail({"KvoOpen", "", 0x80000001u, 1, 1});
    // The same steps write "1.1.0.0.0.0.0" when the session opens, as the opt-out table below
    // shows; here the transcript must end without a write.
    m.Answer({"press 2", "press 1058", "press 1059"});
    CUSTQuestionaireDlg survey(IDD_UST_QUESTIONAIRE, &m.host, "USAGETALLY", nullptr);
    ASSERT_TRUE(survey.NeedsSurvey());
    // The result is the same as after a successful Apply, so a caller cannot tell from it whether
    // the choice reached the printer.
    EXPECT_EQ(survey.DoModal(), IDC_OPTOUT_CANCEL);
    EXPECT_EQ(m.Transcript(), (Lines{"survey", "opt-out ticked 1057", "opt-out ticked 1058"}));
}

// The printer keeps what the survey wrote, and that decides the survey of the next usage page.
TEST(SurveyNextTime, FollowsWhatThePrinterKept) {
    // The first two rows leave "1.0.2.0.4.0.0" and "1.1.0.0.0.0.0" in the printer, which end the
    // asking. The third leaves "1.0.0.0.0.0.0", and the fourth writes nothing, so the starting
    // zeros remain; both show the survey again.
    const struct {
        Lines first;
        bool shownAgain;
    } cases[] = {
        {{"tick 1047", "press 987", "press 1"}, false},
        {{"press 2", "press 1058", "press 1059"}, false},
        {{"press 2", "press 1059"}, true},
        {{"press 2", "press 1060"}, true},
    };
    for (const auto& c : cases) {
        SurveyMachine m("0.0.0.0.0.0.0");
        Lines steps = c.first;
        // These two answers leave the second survey if it appears. The first run uses up exactly
        // the steps of its row, so they are not taken too early.
        steps.insert(steps.end(), {"press 2", "press 1060"});
        auto& person = m.Answer(steps);
        RunSurveyTool(m);
        // Captions are kept for dialogs but not for messages or writes, so a larger count after
        // the second run means that a dialog was shown. Both runs use one machine, which is how
        // the printer's answer carries over.
        const std::size_t seen = person.captions.size();
        RunSurveyTool(m);
        EXPECT_EQ(person.captions.size() > seen, c.shownAgain)
            << c.first[0] << " " << c.first.back();
    }
}

// A way through the opt-out dialog. The test itself puts "press 2" before `steps` and "survey"
// before `transcript`, so the rows hold only what comes after Cancel in the survey.
struct OptOutCase {
    const char* what;
    Lines steps;  // after Cancel in the survey
    INT_PTR surveyResult;
    Lines transcript;
};

void PrintTo(const OptOutCase& c, std::ostream* out) { *out << c.what; }

// Apply (1059) and Cancel (1060) both end the survey with IDC_OPTOUT_CANCEL; only the "wrote" line
// tells them apart. Back (1) ends just the opt-out, and the survey then runs on to its own result.
const OptOutCase kOptOutCases[] = {
    {"apply ask me the next time",
     {"press 1059"},
     IDC_OPTOUT_CANCEL,
     {"opt-out ticked 1057", "wrote 1.0.0.0.0.0.0"}},
    {"apply do not ask me again",
     {"press 1058", "press 1059"},
     IDC_OPTOUT_CANCEL,
     {"opt-out ticked 1057", "opt-out ticked 1058", "wrote 1.1.0.0.0.0.0"}},
    {"cancel writes nothing", {"press 1060"}, IDC_OPTOUT_CANCEL, {"opt-out ticked 1057"}},
    {"escape does nothing",
     {"escape", "press 1060"},
     IDC_OPTOUT_CANCEL,
     {"opt-out ticked 1057", "opt-out ticked 1057"}},
    {"back returns to the survey",
     {"press 1", "tick 1039", "press 987", "press 1"},
     IDC_SURVEY_SUBMIT,
     {"opt-out ticked 1057", "survey", "survey ticked 1039 disabled 9", "thanks",
      "wrote 1.0.1.2.0.0.0"}},
};

class SurveyOptOut : public ::testing::TestWithParam<OptOutCase> {};

TEST_P(SurveyOptOut, WritesTheChoiceAndEndsBothRuns) {
    const OptOutCase& c = GetParam();
    SurveyMachine m("0.0.0.0.0.0.0");
    Lines steps = {"press 2"};
    steps.insert(steps.end(), c.steps.begin(), c.steps.end());
    m.Answer(steps);
    CUSTQuestionaireDlg survey(IDD_UST_QUESTIONAIRE, &m.host, "USAGETALLY", nullptr);
    ASSERT_TRUE(survey.NeedsSurvey());
    // One call covers both nested runs: the opt-out runs inside the survey's modal loop, and its
    // end has to end that loop too, except after Back.
    EXPECT_EQ(survey.DoModal(), c.surveyResult);
    Lines expected = {"survey"};
    expected.insert(expected.end(), c.transcript.begin(), c.transcript.end());
    EXPECT_EQ(m.Transcript(), expected);
    EXPECT_TRUE(m.failures.empty()) << ::testing::PrintToString(m.failures);
}

INSTANTIATE_TEST_SUITE_P(Table, SurveyOptOut, ::testing::ValuesIn(kOptOutCases),
                         [](const ::testing::TestParamInfo<OptOutCase>& test) {
                             std::string name;
                             // The loop runs over the label up to its end mark, so "cancel writes
                             // nothing" gives the name cancel_writes_nothing.
                             for (const char* p = test.param.what; *p != '\0'; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(SurveyTitles, TheSurveyCarriesTheFeaturesNameAndItsDialogsTheSurveys) {
    SurveyMachine m(kAskNextTime);
    // Submit without a tick opens the no-answer dialog, OK returns to the survey, and Cancel opens
    // the opt-out. That gives four captions, the survey's own at the first and third place.
    auto& person = m.Answer({"press 987", "press 1", "press 2", "press 1060"});
    RunSurveyTool(m);
    EXPECT_EQ(person.captions,
              (Lines{"UsageTally", "UsageTally Survey", "UsageTally", "UsageTally Survey"}));
}

}  // namespace

namespace {

// The part of a check box right of its box, where its text is drawn.
RECT text_of_box(const tools_test::WindowPixels& picture, int id) {
    RECT place = picture.place_of(id);
    // The box is cut off because inked() counts any dark pixel, a frame as well as text. A pixel
    // is dark only when red, green and blue are all below 100, so greyed text has to stay above
    // that in at least one of them.
    place.left += 20;
    return place;
}

TEST(SurveyPicture, ShowsBothGroupsOfBoxesAndGreysTheOthersOnceOneIsTicked) {
    SurveyMachine m(kAskNextTime);
    auto& person = m.Answer({"tick 1045", "press 2", "press 1060"});
    int views = 0;
    // The fixture calls this while the dialog is on the screen and before it takes the next
    // answer, so the active window is the dialog as the person sees it.
    person.onDialog = [&] {
        // View 1 is the survey without a tick, view 2 has 1045 ticked, and view 3 is the opt-out,
        // which is counted but has none of these controls to check.
        if (++views > 2) return;
        const tools_test::WindowPixels picture(GetActiveWindow());
        // A failure here leaves only this callback; the run goes on with the next answer.
        ASSERT_TRUE(picture.valid());
        const RECT home = picture.place_of(IDC_GROUP_HOME);
        const RECT office = picture.place_of(IDC_GROUP_OFFICE);
        EXPECT_LE(home.right, office.left);
        for (int id : {1037, 1039, 1040, 1041, 1042, 1044, 1045, 1046, 1047, 1048}) {
            const RECT box = picture.place_of(id);
            // Ids 1037 to 1042 belong to the home group and 1044 to 1048 to the office group.
            const RECT& group = id < 1044 ? home : office;
            EXPECT_TRUE(box.left >= group.left && box.right <= group.right &&
                        box.bottom <= group.bottom)
                << id;
            // Before a tick every text shows in black; after it only the ticked box's does.
            EXPECT_EQ(picture.inked(text_of_box(picture, id)), views == 1 || id == 1045)
                << id << " view " << views;
        }
        // Submit and Cancel must stay readable in both views, so greying the other boxes must not
        // reach the buttons.
        EXPECT_TRUE(picture.inked(picture.place_of(IDC_SURVEY_SUBMIT)));
        EXPECT_TRUE(picture.inked(picture.place_of(IDCANCEL)));
    };
    RunSurveyTool(m);
    // Three dialogs in all prove that the checks ran for both states of the survey; with fewer,
    // the test could pass without having looked at the ticked one.
    EXPECT_EQ(views, 3);
}

}  // namespace
