// The framework's dialogs over the plug-in's templates: message maps with their base classes,
// the modal run with the scripted person, and exceptions that escape a handler.
#include <gtest/gtest.h>

#include <string>

#include "beside_the_program.h"
#include "fw/app.h"
#include "fw/dialog.h"
#include "fw/exception.h"
#include "machine/machine.h"
#include "machine/user.h"
#include "res/tools_resource.h"
#include "win/kernel32/module.h"

namespace {

// Counts presses that reach the base map. Its handler is for the same button as the derived
// dialog's, so the two counters show which map took a press.
class BaseDialog : public CDialog {
public:
    BaseDialog() : CDialog(IDD_STEP_DIALOG) {}
    int base_presses = 0;
    void OnBase() { ++base_presses; }
    DECLARE_MESSAGE_MAP();
};

// The second name is the map searched when this one has no matching entry.
BEGIN_MESSAGE_MAP(BaseDialog, CDialog)
    ON_BN_CLICKED(IDC_STEP_ACTION, OnBase)
END_MESSAGE_MAP()

class StepDialog : public BaseDialog {
public:
    bool initialised = false;
    int presses = 0;
    bool throw_on_press = false;
    BOOL OnInitDialog() override {
        initialised = true;
        return CDialog::OnInitDialog();
    }
    // A range handler is passed the control's id, which is unused here. The press is counted
    // before the throw, so a failing press counts too.
    void OnAction(UINT) {
        ++presses;
        if (throw_on_press) AfxThrowInvalidArgException();
    }
    DECLARE_MESSAGE_MAP();
};

// A range whose two ends are the same id covers just the one button that the base map also
// handles.
BEGIN_MESSAGE_MAP(StepDialog, BaseDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_STEP_ACTION, IDC_STEP_ACTION, OnAction)
END_MESSAGE_MAP()

class FrameworkDialogTest : public testing::Test {
protected:
    void SetUp() override {
        machine::install(std::make_unique<machine::Machine>());
        resources_ = plugin_test::open_data_module("kavplugin.rsc");
        ASSERT_NE(resources_, nullptr);
        AfxSetResourceHandle(resources_);
    }
    machine::User& user() { return machine::current().part<machine::User>(); }
    HMODULE resources_ = nullptr;
};

TEST_F(FrameworkDialogTest, DerivedEntriesComeFirstAndCancelEndsTheRun) {
    // Two presses of the step button, then 2, the id of Cancel, which ends the modal run.
    ASSERT_TRUE(user().add_script("press 8593; press 8593; press 2"));
    StepDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.initialised);
    EXPECT_EQ(dialog.presses, 2);
    // The search stops at the first matching entry, so the base handler must not run as well.
    EXPECT_EQ(dialog.base_presses, 0);
    EXPECT_TRUE(user().failures().empty());
}

TEST_F(FrameworkDialogTest, BaseMapTakesWhatTheDerivedMapLacks) {
    // Escape ends the dialog with the same result as the Cancel button.
    ASSERT_TRUE(user().add_script("press 8593; escape"));
    BaseDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.base_presses, 1);
}

TEST_F(FrameworkDialogTest, EscapedExceptionIsShownWithAStopIconAndTheDialogGoesOn) {
    // "answer ok" closes the message box that the exception brings up. The last press can end the
    // dialog with IDCANCEL only if it is still running after that.
    ASSERT_TRUE(user().add_script("press 8593; answer ok; press 2"));
    StepDialog dialog;
    dialog.throw_on_press = true;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const auto boxes = user().message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "An invalid argument was encountered.");
    EXPECT_EQ(boxes[0].type & MB_ICONSTOP, MB_ICONSTOP);
}

}  // namespace
