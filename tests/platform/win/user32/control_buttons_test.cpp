// Buttons and statics: clicks of each kind, automatic check boxes and radio groups, images and
// notifying statics.
#include <gtest/gtest.h>

#include "platform/test_windows.h"

namespace {

// Controls are created under a recording parent, driven with window messages, and judged by what
// the parent was told and what the control answers afterwards. The parent keeps each command as
// "id:notification code" and also notes the check state it reads while handling a click. That
// second list lets the parameterised test prove the order of state change and notification. The
// other tests cover radio groups, refused messages, images and statics.
class Buttons : public testing::Test {
  protected:
    pt_test::TestMachine machine_;
    pt_test::RecordingParent parent_;
};

// One click on a fresh button: the state set beforehand, and the state the parent must read during
// the click.
struct ClickCase {
    const char* name;
    DWORD style;
    WPARAM check_before;
    LRESULT check_after;
};

class ButtonClicks : public Buttons, public testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, StateChangesBeforeTheParentHearsOfTheClick) {
    const auto& c = GetParam();
    const HWND button = parent_.add(WC_BUTTONA, 9033, c.style, "Print a validation page");
    SendMessageA(button, BM_SETCHECK, c.check_before, 0);
    // Both lists are emptied after the state is set, so they hold just what the click causes.
    parent_.commands.clear();
    parent_.checks_seen.clear();
    SendMessageA(button, BM_CLICK, 0, 0);
    // The 0 after the id is BN_CLICKED.
    EXPECT_EQ(parent_.commands, std::vector<std::string>{"9033:0"});
    // The parent reads the new state while it handles the click.
    EXPECT_EQ(parent_.checks_seen, std::vector<LRESULT>{c.check_after});
    // The click also moves the focus to the button.
    EXPECT_EQ(GetFocus(), button);
}

// The push case starts from a check that a push button does not keep. The three-state box goes
// from checked to indeterminate, where a two-state one would go back to unchecked.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ButtonClicks,
    testing::Values(ClickCase{"push", BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
                    ClickCase{"auto_check_on", BS_AUTOCHECKBOX, BST_UNCHECKED, BST_CHECKED},
                    ClickCase{"auto_check_off", BS_AUTOCHECKBOX, BST_CHECKED, BST_UNCHECKED},
                    ClickCase{"plain_check_stays", BS_CHECKBOX, BST_UNCHECKED, BST_UNCHECKED},
                    ClickCase{"auto_three_state", BS_AUTO3STATE, BST_CHECKED, BST_INDETERMINATE},
                    ClickCase{"auto_radio", BS_AUTORADIOBUTTON, BST_UNCHECKED, BST_CHECKED}),
    [](const testing::TestParamInfo<ClickCase>& param_info) {
        // The name becomes part of the test's name, so it must be unique and made of letters,
        // digits and underscores.
        return std::string(param_info.param.name);
    });

TEST_F(Buttons, AutomaticRadioButtonsKeepTheirGroupExclusive) {
    // WS_GROUP opens a group that lasts until the next control with that style, giving 6201 with
    // 6202, and 6203 with 6405.
    const HWND tray1 = parent_.add(WC_BUTTONA, 6201, BS_AUTORADIOBUTTON | WS_GROUP);
    const HWND tray2 = parent_.add(WC_BUTTONA, 6202, BS_AUTORADIOBUTTON);
    const HWND lock1 = parent_.add(WC_BUTTONA, 6203, BS_AUTORADIOBUTTON | WS_GROUP);
    const HWND none = parent_.add(WC_BUTTONA, 6405, BS_AUTORADIOBUTTON);
    CheckRadioButton(parent_.window(), 6201, 6202, 6201);
    SendMessageA(lock1, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(tray2, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(parent_.window(), 6201), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(parent_.window(), 6202), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(parent_.window(), 6203), BST_CHECKED);  // another group
    // Clicking 6405 clears 6203 in its own group and leaves 6202 checked in the other.
    SendMessageA(none, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(lock1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(tray2, BM_GETCHECK, 0, 0), BST_CHECKED);
    // A group may hold no checked button at all.
    CheckRadioButton(parent_.window(), 6201, 6202, 0);
    // The combined value is 0 only when both buttons are unchecked.
    EXPECT_EQ(SendMessageA(tray1, BM_GETCHECK, 0, 0) | SendMessageA(tray2, BM_GETCHECK, 0, 0), 0);
}

TEST_F(Buttons, GroupBoxesTakeNoClickAndPushButtonsNoCheck) {
    const HWND box = parent_.add(WC_BUTTONA, 1010, BS_GROUPBOX, "Cartridges");
    const HWND push = parent_.add(WC_BUTTONA, 1, BS_DEFPUSHBUTTON, "&OK");
    SendMessageA(box, BM_CLICK, 0, 0);
    EXPECT_TRUE(parent_.commands.empty());
    SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // Changing the style takes the default role away, and the dialog code answers accordingly.
    SendMessageA(push, BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
    EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

TEST_F(Buttons, ImagesAnswerTheImageBefore) {
    const HWND button = parent_.add(WC_BUTTONA, 3317, BS_PUSHBUTTON | BS_ICON);
    // Made-up handles suffice, because the test only compares the values it gets back.
    const auto first = reinterpret_cast<HICON>(static_cast<ULONG_PTR>(0x1234));
    const auto second = reinterpret_cast<HICON>(static_cast<ULONG_PTR>(0x5678));
    // The answer is 0 because no image was set before.
    EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(first)), 0);
    EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(first));
    EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(second));
    // The button holds an icon, so asking for a bitmap finds nothing.
    EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    const HWND picture = parent_.add(WC_STATICA, 4401, SS_ICON);
    EXPECT_EQ(SendMessageA(picture, STM_SETICON, reinterpret_cast<WPARAM>(first), 0), 0);
    EXPECT_EQ(SendMessageA(picture, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(first));
}

TEST_F(Buttons, OnlyNotifyingStaticsReportClicks) {
    const HWND pattern = parent_.add(WC_STATICA, 9000, SS_BITMAP | SS_NOTIFY);
    const HWND label = parent_.add(WC_STATICA, 450, SS_LEFT, "A11");
    // The plain label is clicked first, so any report from it would appear as an extra entry in
    // the list.
    SendMessageA(label, WM_LBUTTONDOWN, 0, 0);
    SendMessageA(pattern, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(parent_.commands, std::vector<std::string>{"9000:0"});
    EXPECT_EQ(pt_test::text_of(label), "A11");
}

}  // namespace
