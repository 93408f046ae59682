// Message boxes answered and recorded by the person at the screen, from any thread, and the
// wait cursor with the machine's time.
#include <gtest/gtest.h>

#include <thread>

#include "platform/test_windows.h"
#include "win/message_box.h"
#include "win/time.h"

namespace {

// Shows message boxes and changes the cursor on a simulated machine, then checks both what the
// caller gets back and what was recorded. Queued script steps are tried first: MessageBoxA takes
// the front step if it fits the box, and otherwise the step stays queued. When the script is empty
// and a TerminalPerson is attached, that person is asked instead. The fixture builds machine_
// before each test body and keeps it until the body ends, while the script test at the end makes
// its own machine.
class MessageBoxes : public testing::Test {
  protected:
    pt_test::TestMachine machine_;
};

struct BoxCase {
    const char* name;
    UINT type;
    const char* script;
    // Zero means that no step can answer the box: MessageBoxA returns 0 and one failure is
    // expected.
    int result;
    std::size_t steps_left;
};

class BoxAnswers : public MessageBoxes, public testing::WithParamInterface<BoxCase> {};

TEST_P(BoxAnswers, TheNextStepAnswersTheBox) {
    const auto& c = GetParam();
    // A case with result 0 expects a recorded failure, so it starts from the silent user and gets
    // its script separately.
    auto& person = c.result ? pt_test::scripted_user(c.script) : pt_test::silent_user();
    if (!c.result) person.add_script(c.script);
    EXPECT_EQ(MessageBoxA(nullptr, "Continue?", "Workbay", c.type), c.result);
    // A step that does not fit is not used up: "answer ok" at a yes/no box leaves one step, while
    // "answer no" leaves none.
    EXPECT_EQ(person.steps_left(), c.steps_left);
    EXPECT_EQ(person.failures().size(), c.result ? 0u : 1u);
    // The box is recorded even when nobody answers it, then with result 0.
    ASSERT_EQ(person.message_boxes().size(), 1u);
    EXPECT_EQ(person.message_boxes()[0].result, c.result);
}

// In enter_takes_the_default the second of yes, no and cancel is the default, so enter gives IDNO.
// In number, 4 is the value of IDRETRY. Escape needs a cancel button or a lone OK button, so at a
// yes/no box it is left unused.
INSTANTIATE_TEST_SUITE_P(
    Types, BoxAnswers,
    testing::Values(BoxCase{"yes_no", MB_YESNO, "answer no", IDNO, 0},
                    BoxCase{"enter_takes_the_default", MB_YESNOCANCEL | MB_DEFBUTTON2, "enter",
                            IDNO, 0},
                    BoxCase{"escape_cancels", MB_OKCANCEL, "escape", IDCANCEL, 0},
                    BoxCase{"escape_in_an_ok_box", MB_OK, "escape", IDOK, 0},
                    BoxCase{"number", MB_RETRYCANCEL, "answer 4", IDRETRY, 0},
                    // An OK box answers itself and leaves the steps meant for what follows.
                    BoxCase{"ok_box_alone", MB_OK | MB_ICONSTOP, "", IDOK, 0},
                    BoxCase{"ok_box_keeps_a_dialog_step", MB_OK, "press 1", IDOK, 1},
                    BoxCase{"answer_the_box_lacks", MB_YESNO, "answer ok", 0, 1},
                    BoxCase{"escape_without_cancel", MB_YESNO, "escape", 0, 1},
                    BoxCase{"nobody_answers", MB_YESNO, "", 0, 0}),
    [](const testing::TestParamInfo<BoxCase>& param_info) {
        // The name becomes part of the test's name, so it must be unique in the list and hold only
        // letters, digits and underscores.
        return std::string(param_info.param.name);
    });

TEST_F(MessageBoxes, EveryBoxIsRecordedFromEveryThread) {
    // No steps are needed, because both boxes below have only an OK button and answer themselves.
    pt_test::scripted_user("");
    const HWND owner = CreateWindowExA(0, WC_DIALOGA, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       nullptr, nullptr);
    MessageBoxA(owner, "The computer is unable to establish two-way communication with the device.",
                "Printer 1", MB_OK | MB_RTLREADING | MB_RIGHT);
    // Joining before the records are read makes the worker's box certain to be there, and to be
    // second.
    std::thread([] {
        MessageBoxA(nullptr, "from the worker", nullptr, MB_ICONEXCLAMATION);
    }).join();
    const auto boxes = pt_test::user().message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].caption, "Printer 1");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_RTLREADING | MB_RIGHT);
    EXPECT_EQ(boxes[1].owner, nullptr);
    EXPECT_EQ(boxes[1].text, "from the worker");
    // The worker passed a null caption, for which Windows shows "Error"; the record holds the
    // caption as shown.
    EXPECT_EQ(boxes[1].caption, "Error");
    EXPECT_EQ(boxes[1].type, MB_ICONEXCLAMATION);
}

// Someone at the terminal: answers as told, once with something the box cannot take.
class TerminalPerson : public machine::Person {
  public:
    // The question is noted before an answer is looked for, so asked also counts questions that
    // get none. Answers are handed out from the front, one for each call.
    std::optional<std::string> ask(const machine::UserQuestion& question) override {
        asked.push_back(machine::describe(question));
        if (answers.empty()) return std::nullopt;
        // Taken as a copy, since the erase below destroys the front element.
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void refuse(const std::string& why) override { refused.push_back(why); }
    void answered(const machine::UserQuestion& question, const machine::UserStep& step) override {
        seen.push_back(question.caption + " <- " + step.written);
    }
    std::vector<std::string> answers;
    std::vector<std::string> asked;
    std::vector<std::string> refused;
    std::vector<std::string> seen;
};

TEST_F(MessageBoxes, ThePersonSeesWhatTheScriptAnswered) {
    auto person = std::make_shared<TerminalPerson>();
    pt_test::user().set_person(person);
    // Asserted, because a refused script would leave the box to the person and the test would
    // check the wrong path.
    ASSERT_TRUE(pt_test::user().add_script("answer no"));
    EXPECT_EQ(MessageBoxA(nullptr, "Print a test page?", "Workbay", MB_YESNO), IDNO);
    // The person is told of an answer the script gave, but is not asked for one.
    EXPECT_EQ(person->seen, std::vector<std::string>{"Workbay <- answer no"});
    EXPECT_TRUE(person->asked.empty());
}

TEST_F(MessageBoxes, APersonIsAskedWhenTheScriptHasNoStep) {
    auto person = std::make_shared<TerminalPerson>();
    // A press is a step for a dialog's control, so the box refuses it and asks again; the second
    // answer then closes the box with IDYES.
    person->answers = {"press 1", "answer yes"};
    pt_test::user().set_person(person);
    EXPECT_EQ(MessageBoxA(nullptr, "Print a test page?", "Workbay", MB_YESNO), IDYES);
    ASSERT_EQ(person->asked.size(), 2u);
    // Only part of the description is searched for, so other text around it does not matter.
    EXPECT_NE(person->asked[0].find("message box \"Workbay\": Print a test page?"),
              std::string::npos);
    EXPECT_NE(person->asked[0].find("buttons: yes no"), std::string::npos);
    EXPECT_EQ(person->refused, std::vector<std::string>{"'press 1' does not answer it"});
}

TEST_F(MessageBoxes, TheWaitCursorIsRecordedWithTheMachinesTime) {
    const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    // SetCursor returns the cursor it replaces, here the arrow the machine starts with.
    const HCURSOR arrow = SetCursor(wait);
    EXPECT_EQ(arrow, LoadCursorA(nullptr, IDC_ARROW));
    Sleep(3000);
    EXPECT_EQ(SetCursor(arrow), wait);
    SetCursor(arrow);  // no change, no record
    const auto cursors = pt_test::user().cursors();
    ASSERT_EQ(cursors.size(), 2u);
    EXPECT_EQ(cursors[0].cursor, "wait");
    EXPECT_EQ(cursors[1].cursor, "arrow");
    // The difference can be exact because the records carry the machine's own time, which Sleep
    // moves on by the 3000 ms asked for.
    EXPECT_EQ(cursors[1].time_ms - cursors[0].time_ms, 3000u);
    // 1 is not the id of a system cursor, so the load gives null.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

TEST(UserScripts, StepsAreReadOrRefusedWhole) {
    machine::Machine machine;
    // Built on machine, so it must be declared after it and is destroyed before it.
    machine::User person(machine);
    std::string error;
    // Both semicolons and line breaks end a step, and blanks around a step do not count, so this
    // text holds five steps.
    EXPECT_TRUE(person.add_script(
        "press 8593; pick 450 2\n type 3704  1O 2 ;spin 3740 6;answer yes", &error));
    EXPECT_EQ(person.steps_left(), 5u);
    const struct {
        const char* script;
        const char* error;
    } refused[] = {{"press", "step 'press' needs a number"},
                   {"pick 450", "step 'pick 450' needs a number"},
                   {"press 1 2", "step 'press 1 2' has more than it needs"},
                   {"answer maybe", "step 'answer maybe' needs a box's answer"},
                   {"choose", "step 'choose' needs a name"},
                   {"shot", "step 'shot' needs a name"},
                   {"press \"Clean", "step 'press \"Clean' needs a control's text in double quotes"},
                   {"press \"Clean\" 3", "step 'press \"Clean\" 3' has more than it needs"},
                   {"press 1; jump", "unknown step 'jump'"}};
    // The last script has a good first step before the unknown one. The count after the loop is
    // still 5, which shows that a refused script adds none of its steps.
    for (const auto& r : refused) {
        EXPECT_FALSE(person.add_script(r.script, &error)) << r.script;
        EXPECT_EQ(error, r.error);
    }
    EXPECT_EQ(person.steps_left(), 5u);
    std::string why;
    // The predicate accepts any step, so each call takes the front one: first the press, then the
    // pick, then the type.
    const auto step = person.next_step(
        {}, [](const machine::UserStep&) { return true; }, why);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->id, 8593);
    person.next_step(
        {}, [](const machine::UserStep&) { return true; }, why);
    const auto typed = person.next_step(
        {}, [](const machine::UserStep&) { return true; }, why);
    ASSERT_TRUE(typed);
    // The text runs from after the control's number to the end of the step: the blanks at its two
    // ends are dropped and the one inside is kept.
    EXPECT_EQ(typed->text, "1O 2");
}

}  // namespace
