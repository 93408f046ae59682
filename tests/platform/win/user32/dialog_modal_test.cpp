// Modal runs driven by the person at the screen: nested runs, Escape, Enter, the close box,
// combo picks, spins with their buddy's EN_CHANGE, and questions nobody answers.
#include <gtest/gtest.h>

#include "platform/test_windows.h"
#include "step_dialog.h"
#include "win/user32/message_box.h"

namespace {

// Dialogs compiled from a resource script run modally while a scripted person supplies the steps
// that drive them. A test queues steps such as "press 5", gives the dialog's behaviour its
// callbacks and ending ids, and then calls run, which returns once the dialog has ended. The
// checks compare that result, the commands recorded on the way and the failures the person noted.
// The person has to be set up before run is called, because the run takes its steps from that
// script.
constexpr int kStep = pt_test::kStepDialog;
// This id and the next must match the dialog numbers in the script below.
constexpr int kInner = 102;
constexpr int kNoDefault = 103;

// The check box is passed into the shared step dialog, and the two further dialogs are appended to
// the same script, so one compiled module holds all three.
const std::string kScript =
    pt_test::step_dialog("    AUTOCHECKBOX    \"Print a validation page\", 9033, 10, 70, 100, 10\n") + R"(
102 DIALOGEX 0, 0, 150, 60
STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME
CAPTION "UsageTally Survey"
FONT 8, "MS Shell Dlg"
BEGIN
    DEFPUSHBUTTON   "&Back", 1, 10, 40, 40, 14
    PUSHBUTTON      "&Cancel", 1060, 60, 40, 40, 14
END

103 DIALOGEX 0, 0, 150, 60
STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME
CAPTION "No default"
FONT 8, "MS Shell Dlg"
BEGIN
    EDITTEXT        3704, 10, 10, 40, 12
    PUSHBUTTON      "&Cancel", 2, 60, 40, 40, 14, WS_DISABLED
    PUSHBUTTON      "&Next", 5, 100, 40, 40, 14
    PUSHBUTTON      "Later&", 6, 100, 20, 40, 14
END
)";

class ModalRuns : public testing::Test {
  protected:
    void SetUp() override { module_ = pt_test::compile_resources(machine_, kScript); }
    pt_test::TestMachine machine_;
    HMODULE module_ = nullptr;
};

// An empty init leaves the dialog's starting focus alone; the result is the value the run must
// return.
struct KeyCase {
    const char* name;
    const char* script;
    int template_id;
    std::function<BOOL(HWND)> init;
    INT_PTR result;
};

class KeyRuns : public ModalRuns, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyRuns, KeysAndTheCloseBoxEndTheRunAsWindowsDoes) {
    const auto& c = GetParam();
    auto& person = pt_test::scripted_user(c.script);
    pt_test::DialogBehaviour behaviour;
    // A command from one of these ids ends the dialog with that id as the result. The list covers
    // both templates, so each case can share it.
    behaviour.ending_ids = {IDOK, IDCANCEL, 8593, 5, 6};
    behaviour.on_init = c.init;
    EXPECT_EQ(behaviour.run(module_, c.template_id), c.result);
    // Shows that the whole script was used: in "escape; enter" the Escape is taken but does not
    // end the run, and the Enter does.
    EXPECT_EQ(person.steps_left(), 0u);
}

BOOL focus_print(HWND dialog) {
    SetFocus(GetDlgItem(dialog, 8593));
    // FALSE tells the dialog manager to keep the focus set here; TRUE would let it choose the
    // first control itself.
    return FALSE;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyRuns,
    testing::Values(
        // The Cancel button is hidden; Escape and the close box still give IDCANCEL.
        KeyCase{"escape_with_hidden_cancel", "escape", kStep, nullptr, IDCANCEL},
        KeyCase{"close_box", "close", kStep, nullptr, IDCANCEL},
        KeyCase{"enter_gives_the_default_button", "enter", kStep, nullptr, IDOK},
        KeyCase{"enter_gives_the_focused_push_button", "enter", kStep, focus_print, 8593},
        // A disabled Cancel button takes no Escape; without a default button Enter gives IDOK.
        KeyCase{"escape_with_disabled_cancel", "escape; enter", kNoDefault, nullptr, IDOK},
        KeyCase{"press", "press 5", kNoDefault, nullptr, 5},
        // A control named by its text as the person reads it, without its '&'.
        KeyCase{"press_by_text", "press \"Next\"", kNoDefault, nullptr, 5},
        // A lone '&' at the end of a text shows nothing, so the person reads the text without it.
        KeyCase{"press_by_text_ending_in_a_marker", "press \"Later\"", kNoDefault, nullptr, 6}),
    [](const testing::TestParamInfo<KeyCase>& param_info) {
        // Used as the suffix of the test's name, so each one must be unique.
        return std::string(param_info.param.name);
    });

TEST_F(ModalRuns, PicksSpinsTicksAndTypingReachTheDialog) {
    // The pick is by zero-based index, and the spin is clicked until it reaches position 3.
    pt_test::scripted_user("pick 450 1; spin 3735 3; tick 9033; press 1");
    pt_test::DialogBehaviour behaviour;
    std::string edit_when_ended;
    // Starts at a value that no real selection has, so a callback that never ran would be noticed.
    LRESULT selection = -1;
    UINT ticked = 0;
    behaviour.on_init = [](HWND dialog) {
        const HWND combo = GetDlgItem(dialog, 450);
        for (const char* entry : {"A1", "A2", "A3"})
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        // The low word is the upper limit and the high word the lower one, so the range is 1 to
        // 21.
        SendDlgItemMessageA(dialog, 3735, UDM_SETRANGE, 0, MAKELPARAM(21, 1));
        SendDlgItemMessageA(dialog, 3735, UDM_SETPOS, 0, MAKELPARAM(1, 0));
        return TRUE;
    };
    // The controls are read here because they no longer exist once run has returned. Returning
    // false leaves the command to the normal handling, which ends the run with IDOK.
    behaviour.on_command = [&](HWND dialog, WPARAM wparam) {
        if (wparam != IDOK) return false;
        char buffer[16];
        GetDlgItemTextA(dialog, 3692, buffer, sizeof buffer);
        edit_when_ended = buffer;
        selection = SendDlgItemMessageA(dialog, 450, CB_GETCURSEL, 0, 0);
        ticked = IsDlgButtonChecked(dialog, 9033);
        return false;
    };
    EXPECT_EQ(behaviour.run(module_, kStep), IDOK);
    // The spin starts at 1 and two clicks bring it to 3, each written into its buddy edit.
    EXPECT_EQ(edit_when_ended, "3");
    EXPECT_EQ(selection, 1);
    EXPECT_EQ(ticked, BST_CHECKED);
    const auto& seen = behaviour.commands;
    auto count = [&](const char* command) { return std::count(seen.begin(), seen.end(), command); };
    EXPECT_EQ(count("450:1"), 1);     // CBN_SELCHANGE
    EXPECT_EQ(count("3692:768"), 3);  // EN_CHANGE: the start position, then two clicks
    EXPECT_EQ(count("9033:0"), 1);
}

// The first step opens the inner dialog from within the outer one's handler; the second is then
// taken by the inner dialog.
TEST_F(ModalRuns, AnInnerDialogMayEndTheOuterOneAndBothRunsReturn) {
    pt_test::scripted_user("press 8593; press 1060");
    pt_test::DialogBehaviour outer;
    pt_test::DialogBehaviour inner;
    outer.ending_ids = {1060};
    inner.ending_ids = {1060};
    INT_PTR inner_result = 0;
    bool outer_disabled_meanwhile = false;
    inner.on_command = [&](HWND dialog, WPARAM wparam) {
        if (wparam != 1060) return false;
        // The owner is the outer dialog, which was passed as parent when the inner run started.
        const HWND owner = GetWindow(dialog, GW_OWNER);
        outer_disabled_meanwhile = !IsWindowEnabled(owner);
        // Sending is synchronous, so the outer dialog is told to end while the inner run is still
        // active. The outer run can return only after the inner one has unwound.
        SendMessageA(owner, WM_COMMAND, 1060, 0);  // ends the outer run
        // False lets the inner dialog end by its own ending id as well.
        return false;
    };
    outer.on_command = [&](HWND dialog, WPARAM wparam) {
        if (wparam != 8593) return false;
        // This blocks inside the outer handler until the inner dialog has ended.
        inner_result = inner.run(module_, kInner, dialog);
        return true;
    };
    const HWND page = CreateWindowExA(0, WC_DIALOGA, "page", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                      nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(outer.run(module_, kStep, page), 1060);
    EXPECT_EQ(inner_result, 1060);
    EXPECT_TRUE(outer_disabled_meanwhile);
    std::vector<std::string> clicks;
    // Keeps just the clicks, whose notification code is 0, and drops others such as the edit's
    // changes.
    for (const auto& command : outer.commands)
        if (command.ends_with(":0")) clicks.push_back(command);
    EXPECT_EQ(clicks, (std::vector<std::string>{"8593:0", "1060:0"}));
    // The page was disabled for the run and is enabled and active again.
    EXPECT_TRUE(IsWindowEnabled(page));
    EXPECT_EQ(GetActiveWindow(), page);
}

// EndDialog hides the dialog and marks it as finished, but the handler runs on to its end before
// the run returns. A message box can therefore still be shown from it.
TEST_F(ModalRuns, AHandlerGoesOnAfterEndDialogAndMayShowABox) {
    auto& person = pt_test::scripted_user("press 8593; answer no");
    pt_test::DialogBehaviour behaviour;
    int answer = 0;
    behaviour.on_command = [&](HWND dialog, WPARAM wparam) {
        if (wparam != 8593) return false;
        EndDialog(dialog, 8593);
        EXPECT_FALSE(IsWindowVisible(dialog));
        answer = MessageBoxA(dialog, "Print another page?", "Workbay", MB_YESNO);
        return true;
    };
    // The result is the value given to EndDialog, not the answer to the box.
    EXPECT_EQ(behaviour.run(module_, kStep), 8593);
    EXPECT_EQ(answer, IDNO);
    ASSERT_EQ(person.message_boxes().size(), 1u);
    // The hidden dialog is still the owner of the box.
    EXPECT_EQ(person.message_boxes()[0].owner, behaviour.window);
}

// With no steps to take, the run gives up with -1 instead of hanging, and the failure text lists
// the controls so the missing answer can be found. A hidden control is listed and marked as such.
TEST_F(ModalRuns, AQuestionNobodyAnswersEndsTheRunAndFailsWithTheDialogsContents) {
    auto& person = pt_test::silent_user();
    pt_test::DialogBehaviour behaviour;
    EXPECT_EQ(behaviour.run(module_, kStep), -1);
    const auto failures = person.failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("dialog \"Step\""), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("[1] default button \"&OK\""), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("[2] button \"&Cancel\" (hidden)"), std::string::npos)
        << failures[0];
}

// The second text is a part of the failure message, not the whole of it.
struct RefusedStep {
    const char* step;
    const char* why;
};

TEST_F(ModalRuns, StepsAPersonCannotTakeFailTheTest) {
    // "Later" is a button of another template, so it is unknown here. In the picture case the
    // failed first step ends the run, so the "press 1" behind it never gives IDOK.
    const RefusedStep refused[] = {
        {"press 2", "control 2 is hidden"},
        {"press 77", "the dialog has no control 77"},
        {"press \"Cancel\"", "control \"Cancel\" is hidden"},
        {"press \"Later\"", "the dialog has no control \"Later\""},
        {"shot /nonexistent/folder/step.png; press 1", "the picture cannot be written"},
        {"type 3692 5", "control 3692: it is read-only"},
        {"pick 450 0", "control 450: it has 0 entries"},
        {"press 982", "control 982: it cannot be clicked"},
        {"untick 9033", "control 9033: it is not ticked"},
        {"answer yes", "does not answer it"},
    };
    for (const auto& step : refused) {
        SCOPED_TRACE(step.step);
        auto& person = pt_test::silent_user();
        person.add_script(step.step);
        // Failures are counted relative to this number, so earlier cases cannot disturb the check
        // for exactly one new failure.
        const auto before = person.failures().size();
        pt_test::DialogBehaviour behaviour;
        EXPECT_EQ(behaviour.run(module_, kStep), -1);
        const auto failures = person.failures();
        ASSERT_EQ(failures.size(), before + 1);
        EXPECT_NE(failures.back().find(step.why), std::string::npos) << failures.back();
        // Drops steps that were not taken, such as the "press 1" after the failed picture, before
        // the next case begins.
        person.clear_script();
    }
}

}  // namespace
